#pragma once

#include <span>

#include "platform/engine/Math.h"

namespace pb {

class Body;
class Collider;
class SceneObject;

// A solid contact as one side sees it, given to onCollisionBegin/Stay/End.
struct Collision {
    struct Point {
        Vec2 point;
        // Points from the other collider towards ours (out of its surface).
        Vec2 normal;
    };

    // The other collider and the one on the receiving side.
    Collider* other = nullptr;
    Collider* self = nullptr;
    // Up to two points; none on End (the shapes have parted).
    Point points[2];
    int pointCount = 0;
    // Same as points[i].normal; kept from the last touch on End.
    Vec2 normal;
    // Our velocity minus the other's at the moment they first touched, before
    // the contact pushed them apart: its length is how hard the hit was.
    Vec2 relativeVelocity;

    std::span<const Point> contacts() const { return {points, static_cast<size_t>(pointCount)}; }
    SceneObject& otherObject() const;
    // The other collider's body, or nullptr for a collider without one.
    Body* otherBody() const;
};

}  // namespace pb
