/*
 * Last step of building the two pupils. finishPupil puts the shared box on the root and returns
 * the name of the blood burst; each finisher stores that name in its controller and adds the one
 * effect its own kind uses.
 */
#include "content/templates/enemies/PupilEnemies.h"

#include "content/templates/enemies/EnemyKit.h"
#include "enemies/EnemySchoolBoyController.h"
#include "enemies/EnemySchoolBoyFatController.h"
#include "platform/physics/BoxCollider.h"

namespace pb {
namespace {

// What both pupils add; gives the blood burst's template.
std::string finishPupil(BuiltEnemy& e) {
    const Tuning& t = e.kind->block;
    e.root->add<BoxCollider>(t.vec2("rootBox", {0.6f, 1.15f}, {0.01, 100}));
    return t.text("burst", "SchoolBoyBlood");
}

}  // namespace

void finishSchoolBoy(BuiltEnemy& e, EnemySchoolBoyController& c) {
    // Each call adds another box to the root, so an enemy must pass through its finisher once.
    c.schoolBoyBlood = finishPupil(e);
    c.backPackToThow = e.kind->block.text("backpack", "SchoolBoyBackpack");
}

void finishSchoolBoyFat(BuiltEnemy& e, EnemySchoolBoyFatController& c) {
    c.schoolBoyBlood = finishPupil(e);
    c.schoolExplosion = e.kind->block.text("explosion", "SchoolBoyFatExplosion");
}

}  // namespace pb
