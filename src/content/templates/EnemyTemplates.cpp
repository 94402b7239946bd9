#include "content/templates/EnemyTemplates.h"

#include "content/templates/enemies/EnemyEffects.h"
#include "content/templates/enemies/EnemyKit.h"
#include "content/templates/enemies/PupilEnemies.h"
#include "content/templates/enemies/StandartEnemy.h"
#include "enemies/EnemySchoolBoyController.h"
#include "enemies/EnemySchoolBoyFatController.h"
#include "enemies/EnemyStandartController.h"

namespace pb {

// A kind is its controller, its block in data/enemies.json and one line here;
// a family that wires more than the shared skeleton names its finishing step.
void registerEnemyTemplates(Engine& engine, const std::shared_ptr<ContentKit>& content) {
    auto kit = std::make_shared<EnemyKit>(content);
    addEnemyKind<EnemyStandartController>(engine, kit, "EnemyStandart", finishStandart);
    addEnemyKind<EnemySchoolBoyController>(engine, kit, "SchoolBoy", finishSchoolBoy);
    addEnemyKind<EnemySchoolBoyFatController>(engine, kit, "SchoolBoyFat", finishSchoolBoyFat);
    registerEnemyEffects(engine, kit);
}

}  // namespace pb
