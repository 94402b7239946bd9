#include "platform/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

namespace pb {

void CircleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

Collider::Outline CircleCollider::outline(const Affine2& toBody) const {
    Outline out;
    out.circle = true;
    out.center = toBody.apply(offset());
    float sx = std::sqrt(toBody.a * toBody.a + toBody.c * toBody.c);
    float sy = std::sqrt(toBody.b * toBody.b + toBody.d * toBody.d);
    out.radius = std::abs(radius_) * std::max(sx, sy);
    return out;
}

}  // namespace pb
