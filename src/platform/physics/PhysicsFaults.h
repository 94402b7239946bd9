#pragma once

// Private to the physics folder: what the simulation accepts. Box2D stops the
// program on a number that is not finite (or a shape of no area), so every
// number that comes in through the physics classes is checked first; a value
// that fails is refused, the last good one stays, and the world says so in
// one error line per kind of fault.
#include <cmath>
#include <cstdint>

#include "platform/engine/Math.h"

namespace pb::detail {

enum class Fault : uint8_t {
    Velocity,
    AngularVelocity,
    Force,
    Torque,
    Mass,
    GravityScale,
    Damping,
    Friction,
    Bounciness,
    Size,
    Radius,
    Offset,
    BodyPose,
    Shape,
    HingeAnchor,
    HingeLimits,
    HingeMotor,
    Gravity,
    Query,
    Count
};

enum class Bad : uint8_t { None, NotFinite, OutOfRange };

// Lengths, positions, speeds and angles up to a million (far beyond any
// scene); forces and torques up to 1e12, which even on the lightest body
// (1e-4) give a step's motion whose square is still a finite float.
inline constexpr float kMaxLength = 1e6f;
inline constexpr float kMaxForce = 1e12f;
inline constexpr float kMaxMass = 1e9f;

inline Bad worse(Bad a, Bad b) {
    return a == Bad::NotFinite || b == Bad::NotFinite ? Bad::NotFinite : (a != Bad::None ? a : b);
}

inline Bad check(float v, float limit = kMaxLength) {
    if (!std::isfinite(v)) return Bad::NotFinite;
    return std::abs(v) <= limit ? Bad::None : Bad::OutOfRange;
}
inline Bad check(Vec2 v, float limit = kMaxLength) {
    return worse(check(v.x, limit), check(v.y, limit));
}
// Sizes and masses: above 0 as well.
inline Bad checkPositive(float v, float limit = kMaxLength) {
    if (!std::isfinite(v)) return Bad::NotFinite;
    return v > 0 && v <= limit ? Bad::None : Bad::OutOfRange;
}
inline Bad checkPositive(Vec2 v, float limit = kMaxLength) {
    return worse(checkPositive(v.x, limit), checkPositive(v.y, limit));
}

}  // namespace pb::detail
