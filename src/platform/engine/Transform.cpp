/*
 * Turns local position, Euler angles and scale into world values and back. Setters mark the whole
 * subtree dirty at once, while world() rebuilds a matrix only when somebody reads it. The 2D
 * values are taken from that matrix, and world-space moves are converted back into local fields,
 * so the local fields remain the one source.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace pb {

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalEuler(Vec3 degrees) {
    localEuler_ = degrees;
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

void Transform::markDirty() {
    // The whole subtree moves with us; each node's version tells its body or
    // sprite that it was moved.
    ++version_;
    dirty_ = true;
    for (SceneObject* c : owner_.children())
        c->transform().markDirty();
}

Affine Transform::local() const {
    // The rightmost factor acts first: scale, then z, x and y.
    Mat3 r = Mat3::rotationY(localEuler_.y) * Mat3::rotationX(localEuler_.x) *
             Mat3::rotationZ(localEuler_.z);
    return {r * Mat3::scale(localScale_), localPosition_};
}

const Affine& Transform::world() const {
    if (dirty_) {
        SceneObject* p = owner_.parent();
        // Recurses up only as far as the first ancestor whose matrix is still current.
        world_ = p ? p->transform().world() * local() : local();
        dirty_ = false;
    }
    return world_;
}

Affine2 Transform::world2D() const {
    const Affine& w = world();
    Affine2 r;
    r.a = w.linear.m[0][0];
    r.b = w.linear.m[0][1];
    r.c = w.linear.m[1][0];
    r.d = w.linear.m[1][1];
    r.t = w.offset.xy();
    return r;
}

Vec2 Transform::toLocal2D(Vec2 worldPoint) const {
    // The point is given the object's own world depth, since a tilted object's local x and y also
    // depend on z.
    Vec3 p = world().inverse().apply({worldPoint.x, worldPoint.y, position().z});
    return p.xy();
}

void Transform::setPosition(Vec3 p) {
    SceneObject* parent = owner_.parent();
    // Undoes the parent's world matrix, so the parent must have an invertible one.
    setLocalPosition(parent ? parent->transform().world().inverse().apply(p) : p);
}

float Transform::rotation2D() const {
    Affine2 w = world2D();
    // The first column, a and c, is where the local x axis lands. The result lies from -180 to
    // 180.
    return std::atan2(w.c, w.a) * kRadToDeg;
}

Vec2 Transform::scale2D() const {
    Affine2 w = world2D();
    // Column lengths are never negative, so mirroring does not show here. Scale 2 turned by 90
    // degrees has a = 0 and c = 2, giving 2.
    return {std::sqrt(w.a * w.a + w.c * w.c), std::sqrt(w.b * w.b + w.d * w.d)};
}

void Transform::rotateWorld2D(float degrees) {
    // Turning about world z on the left equals turning the local z angle by the
    // same amount, reversed when the projection is mirrored.
    float sign = mirrored() ? -1.f : 1.f;
    // With y at 180 and z at 10 the projected angle is 170; turning by 5 sets z to 5, which
    // projects to 175.
    setLocalEuler({localEuler_.x, localEuler_.y, localEuler_.z + sign * degrees});
}

Vec3 Transform::right() const {
    Vec3 v = world().applyVector({1, 0, 0});
    float l = v.length();
    // An axis scaled to zero has no direction, so the unscaled axis stands in and nothing is
    // divided by zero.
    return l > 0 ? v * (1.f / l) : Vec3{1, 0, 0};
}

Vec3 Transform::up() const {
    Vec3 v = world().applyVector({0, 1, 0});
    float l = v.length();
    return l > 0 ? v * (1.f / l) : Vec3{0, 1, 0};
}

void Transform::translateSelf(Vec3 delta) {
    // The directions have length one, so delta is a distance in world units whatever the object's
    // scale.
    Vec3 worldDelta = right() * delta.x + up() * delta.y;
    Vec3 fwd = world().applyVector({0, 0, 1});
    float l = fwd.length();
    if (l > 0) worldDelta += fwd * (delta.z / l);
    translateWorld(worldDelta);
}

}  // namespace pb
