/*
 * Checks a radius before storing it, and turns the radius and the offset into the outline in the
 * body's frame.
 */
#include "platform/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsFaults.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {

using namespace detail;

CircleCollider::CircleCollider(float radius) {
    if (Bad bad = checkPositive(radius); bad != Bad::None)
        PhysicsWorld::refuse(faultWorld(), Fault::Radius, nullptr, bad);
    else
        radius_ = radius;
}

void CircleCollider::setRadius(float radius) {
    if (Bad bad = checkPositive(radius); bad != Bad::None)
        return PhysicsWorld::refuse(faultWorld(), Fault::Radius, &object(), bad);
    radius_ = radius;
    shapeChanged();
}

Collider::Outline CircleCollider::outline(const Affine2& toBody) const {
    Outline out;
    out.circle = true;
    out.center = toBody.apply(offset());
    // The columns of the map are the images of the x and y axes, so their lengths are the scales,
    // whatever the rotation or mirroring. Scales 2 and 3 turn radius 0.5 into 1.5.
    float sx = std::sqrt(toBody.a * toBody.a + toBody.c * toBody.c);
    float sy = std::sqrt(toBody.b * toBody.b + toBody.d * toBody.d);
    out.radius = std::abs(radius_) * std::max(sx, sy);
    return out;
}

}  // namespace pb
