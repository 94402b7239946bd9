#include "enemies/EnemyQueries.h"

#include "platform/engine/SceneObject.h"

namespace pb {

SceneObject* aliveEnemyCentre(SceneObject& /*logic*/) {
    // No enemy kind is in the game yet, so no logic object holds a living one.
    return nullptr;
}

}  // namespace pb
