#pragma once

// Private to the physics folder: the simulation library and the conversions
// between its types and ours.
#include <box2d/box2d.h>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/NativeHandles.h"

namespace pb::detail {

inline b2Body* native(NativeBody* p) {
    return reinterpret_cast<b2Body*>(p);
}
inline b2Fixture* native(NativeFixture* p) {
    return reinterpret_cast<b2Fixture*>(p);
}
inline b2Joint* native(NativeJoint* p) {
    return reinterpret_cast<b2Joint*>(p);
}
inline NativeBody* opaque(b2Body* p) {
    return reinterpret_cast<NativeBody*>(p);
}
inline NativeFixture* opaque(b2Fixture* p) {
    return reinterpret_cast<NativeFixture*>(p);
}
inline NativeJoint* opaque(b2Joint* p) {
    return reinterpret_cast<NativeJoint*>(p);
}

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// A rigid pose: where a body's frame is in the world.
struct Pose {
    Vec2 p;
    float angle = 0;  // radians
};

inline Pose poseOf(const Transform& t) {
    return {t.position2D(), t.rotation2D() * kDegToRad};
}

// World -> pose frame, composed with `m`: maps m's source frame into the pose frame.
inline Affine2 relativeTo(const Pose& pose, const Affine2& m) {
    float c = std::cos(pose.angle), s = std::sin(pose.angle);
    // Inverse rotation R(-a) = [c s; -s c].
    Affine2 r;
    r.a = c * m.a + s * m.c;
    r.b = c * m.b + s * m.d;
    r.c = -s * m.a + c * m.c;
    r.d = -s * m.b + c * m.d;
    Vec2 d = m.t - pose.p;
    r.t = {c * d.x + s * d.y, -s * d.x + c * d.y};
    return r;
}

inline Vec2 toPoseFrame(const Pose& pose, Vec2 world) {
    float c = std::cos(pose.angle), s = std::sin(pose.angle);
    Vec2 d = world - pose.p;
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

inline bool nearlyEqual(const Affine2& x, const Affine2& y) {
    const float e = 1e-5f;
    return std::abs(x.a - y.a) < e && std::abs(x.b - y.b) < e && std::abs(x.c - y.c) < e &&
           std::abs(x.d - y.d) < e && std::abs(x.t.x - y.t.x) < e && std::abs(x.t.y - y.t.y) < e;
}

// Gone for lookups: the component or its object (or an ancestor) is on its way out.
inline bool objectGone(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->destroyPending()) return true;
    return false;
}

}  // namespace pb::detail
