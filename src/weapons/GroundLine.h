#pragma once

#include "platform/engine/Math.h"

namespace pb {

// The ground of the battle scene as the weapons see it: any collider whose
// object's name holds "line" ("GroundlineBody"). Patches are laid on it and
// explosions only set fire to it when they happen on it.
class GroundLine {
  public:
    // Where something standing on the ground under (x, y) is placed: a ray
    // from 3 units above the point straight down meets the ground line, and
    // the answer is a little below that hit, so the picture sits in the grass
    // rather than on top of it. Without a ground line under it, y itself.
    static float heightUnder(Vec2 point);
    // Whether a ground line collider is within `radius` of the place.
    static bool isNear(Vec2 place, float radius);

    static bool isGroundLine(const class SceneObject& object);
};

}  // namespace pb
