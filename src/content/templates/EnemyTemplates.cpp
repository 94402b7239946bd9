/*
 * Creates one EnemyKit and passes it by shared pointer to each registration, so kinds and effects
 * work from the same data. The seven kinds come first, each joining a controller type, a template
 * name and a finishing function; the shared effects and those of four families follow.
 */
#include "content/templates/EnemyTemplates.h"

#include "content/templates/enemies/BigEnemy.h"
#include "content/templates/enemies/DirectorEnemy.h"
#include "content/templates/enemies/EnemyEffects.h"
#include "content/templates/enemies/EnemyKit.h"
#include "content/templates/enemies/FizikEnemy.h"
#include "content/templates/enemies/HimichkaEnemy.h"
#include "content/templates/enemies/PupilEnemies.h"
#include "content/templates/enemies/StandartEnemy.h"
#include "enemies/EnemyBigController.h"
#include "enemies/EnemyDirectorController.h"
#include "enemies/EnemyFizikController.h"
#include "enemies/EnemyHimichkaController.h"
#include "enemies/EnemySchoolBoyController.h"
#include "enemies/EnemySchoolBoyFatController.h"
#include "enemies/EnemyStandartController.h"
#include "enemies/PartsOfEnemyBig.h"

namespace pb {

// A kind is its controller, its block in data/enemies.json and one line here;
// a family that wires more than the shared skeleton names its finishing step.
void registerEnemyTemplates(Engine& engine, const std::shared_ptr<ContentKit>& content) {
    auto kit = std::make_shared<EnemyKit>(content);
    // The string is the name under which the template is asked for, while the template argument
    // decides which controller the enemy gets.
    addEnemyKind<EnemyStandartController>(engine, kit, "EnemyStandart", finishStandart);
    addEnemyKind<EnemySchoolBoyController>(engine, kit, "SchoolBoy", finishSchoolBoy);
    addEnemyKind<EnemySchoolBoyFatController>(engine, kit, "SchoolBoyFat", finishSchoolBoyFat);
    // The extra function puts PartsOfEnemyBig on the root and returns it as its base,
    // PartsOfEnemy. The other six calls leave this argument out.
    addEnemyKind<EnemyBigController>(
        engine, kit, "EnemyBig", finishBig,
        [](SceneObject& root) -> PartsOfEnemy& { return root.add<PartsOfEnemyBig>(); });
    addEnemyKind<EnemyHimichkaController>(engine, kit, "EnemyHimichka", finishHimichka);
    addEnemyKind<EnemyFizikController>(engine, kit, "EnemyFizik", finishFizik);
    addEnemyKind<EnemyDirectorController>(engine, kit, "EnemyDirector", finishDirector);
    registerEnemyEffects(engine, kit);
    registerBigEffects(engine, kit);
    registerHimichkaEffects(engine, kit);
    registerFizikEffects(engine, kit);
    registerDirectorEffects(engine, kit);
}

}  // namespace pb
