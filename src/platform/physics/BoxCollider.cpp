#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsFaults.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {

using namespace detail;

BoxCollider::BoxCollider(Vec2 size) {
    // Not on an object yet: nothing to rebuild, and no name to give.
    if (Bad bad = checkPositive(size); bad != Bad::None)
        PhysicsWorld::refuse(faultWorld(), Fault::Size, nullptr, bad);
    else
        size_ = size;
}

void BoxCollider::setSize(Vec2 size) {
    if (Bad bad = checkPositive(size); bad != Bad::None)
        return PhysicsWorld::refuse(faultWorld(), Fault::Size, &object(), bad);
    size_ = size;
    shapeChanged();
}

Collider::Outline BoxCollider::outline(const Affine2& toBody) const {
    // Below a centimetre a box cannot be simulated; it keeps that size.
    const float kMin = 0.01f;
    Vec2 h{std::max(std::abs(size_.x), kMin) * 0.5f, std::max(std::abs(size_.y), kMin) * 0.5f};
    Vec2 o = offset();
    Outline out;
    out.count = 4;
    out.points[0] = toBody.apply({o.x - h.x, o.y - h.y});
    out.points[1] = toBody.apply({o.x + h.x, o.y - h.y});
    out.points[2] = toBody.apply({o.x + h.x, o.y + h.y});
    out.points[3] = toBody.apply({o.x - h.x, o.y + h.y});
    return out;
}

}  // namespace pb
