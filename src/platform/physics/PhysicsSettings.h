#pragma once

#include "platform/engine/Math.h"

namespace pb {

// How the physics world simulates. The defaults are what the game is tuned
// for; the set-up may load other values from data before adding the world.
struct PhysicsSettings {
    Vec2 gravity{0.f, -9.81f};
    // Each physics step is split into this many equal sub-steps. Two keep an
    // 11-part rag doll from stretching when it is kicked hard at 50 Hz.
    int subSteps = 2;
    int velocityIterations = 8;
    int positionIterations = 3;
    float defaultFriction = 0.4f;
    float defaultBounciness = 0.f;
    // A kinematic body whose object jumps farther than this in one step is
    // placed there instead of being swept (spawns, re-parenting, teleports).
    float kinematicTeleportDistance = 5.f;
    // "Unlimited" rays stop here; far beyond any scene.
    float maxRayDistance = 10000.f;
};

}  // namespace pb
