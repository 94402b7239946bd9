#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// Keeps an effect on an enemy; when the enemy is gone the effect stops
// emitting (its own particles and its first child's) and the drops already out
// finish their fall.
class FollowEnemy : public Component {
  public:
    ObjectRef enemyToFollow;

    void onFrame() override;
};

}  // namespace pb
