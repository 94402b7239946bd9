#pragma once

#include "enemies/PartsOfEnemy.h"

namespace pb {

class Body;

// The Big enemy's dismemberment: one that came from the right edge holds its
// head and torso still while it lives (its aim turns it), and lets go when it
// dies; the minigun is thrown like a held weapon.
class PartsOfEnemyBig : public PartsOfEnemy {
  public:
    ObjectRef Hips;  // carries the aiming component, switched off at death
    Ref<pb::Body> Head;
    Ref<pb::Body> Body;
    ObjectRef Minigun;

    void onStart() override;
    void Die() override;
};

}  // namespace pb
