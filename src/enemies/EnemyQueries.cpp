#include "enemies/EnemyQueries.h"

#include "enemies/Enemy.h"
#include "platform/engine/SceneObject.h"

namespace pb {

SceneObject* aliveEnemyCentre(SceneObject& logic) {
    Enemy* enemy = logic.get<Enemy>();
    if (!enemy || enemy->isDead) return nullptr;
    Transform* centre = enemy->CenterOfEnemy();
    return centre ? &centre->owner() : nullptr;
}

}  // namespace pb
