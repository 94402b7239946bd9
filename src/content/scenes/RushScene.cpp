#include "content/scenes/RushScene.h"

#include "content/DeathmatchData.h"
#include "levels/RCONTROL.h"
#include "levels/RushResults.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "state/PlayerController.h"

namespace pb {

void addRushSpawner(Scene& s, const RushData& data) {
    // The rush spawner stands in for both modes' controllers: the set-up
    // (which runs when this build ends) switches neither on.
    if (SceneObject* o = s.find("PlayerController"))
        if (auto* pc = o->get<PlayerController>()) {
            pc->RUSHController = {};
            pc->DMController = {};
        }

    SceneObject& holder = s.create("RCONTROL");
    SceneObject& left = s.create("LeftPoint", &holder);
    SceneObject& right = s.create("RightPoint", &holder);
    left.transform().setPosition({data.rules.leftX, data.rules.heights[0], 0});
    right.transform().setPosition({data.rules.rightX, data.rules.heights[0], 0});
    auto& rush = holder.add<RCONTROL>();
    rush.rules = data.rules;
    rush.enemies = data.templates;
    rush.lengthOfLevelInSeconds = data.timeLimit;
    rush.leftPoint = &left;
    rush.rightPoint = &right;
    rush.DeathOfEnemy_particle = data.explosion;
    rush.DeathOfTank_particle = data.tankExplosion;
    holder.add<RushResults>();

    // The battle's label of what is played counts the waves here.
    rush.textOfWaveCount = s.find("LevelLabel");
}

}  // namespace pb
