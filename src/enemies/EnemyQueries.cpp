/*
 * Finds the Enemy on a logic object and passes on its living centre.
 */
#include "enemies/EnemyQueries.h"

#include "enemies/Enemy.h"
#include "platform/engine/SceneObject.h"

namespace pb {

SceneObject* aliveEnemyCentre(SceneObject& logic) {
    Enemy* enemy = logic.get<Enemy>();
    return enemy ? enemy->aliveCentre() : nullptr;
}

}  // namespace pb
