#pragma once

#include "platform/engine/Math.h"

namespace pb {

class Collider;

// One collider crossed by a ray. A ray that starts inside a collider hits it
// at distance 0 with the normal facing back along the ray.
struct RayHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
};

}  // namespace pb
