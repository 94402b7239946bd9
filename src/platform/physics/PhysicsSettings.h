#pragma once

#include "platform/engine/Math.h"

namespace pb {

// How the physics world simulates. The defaults are what the game is tuned
// for; the set-up may load other values from data before adding the world.
struct PhysicsSettings {
    Vec2 gravity{0.f, -9.81f};
    // Each physics step is split into this many equal sub-steps. A rag doll of
    // 11 parts landing hard stretches its joints by up to 8 cm with one or two
    // (more iterations do not help), 3 cm with three; four cost 40% more again.
    int subSteps = 3;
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
