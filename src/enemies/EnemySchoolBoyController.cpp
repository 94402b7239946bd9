/*
 * Plays one of two sounds at random for the laugh and for each hit. Death spawns the blood and the
 * backpack where he stands, gives the pack a spin and a push, and then destroys his whole root
 * object.
 */
#include "enemies/EnemySchoolBoyController.h"

#include "enemies/IOffScreenTab.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "state/SputnikLesson.h"

namespace pb {

void EnemySchoolBoyController::onStart() {
    play("LaughSchoolBoy" + std::to_string(Random::range(1, 3)));
}

void EnemySchoolBoyController::playHitSound() {
    play("Impact" + std::to_string(Random::range(1, 3)));
}

void EnemySchoolBoyController::Die(bool, bool, bool) {
    // A second call must not spawn another burst and backpack.
    if (isDead) return;
    Vec3 at = transform().position();
    Templates& templates = engine().templates();
    if (!schoolBoyBlood.empty()) templates.spawn(schoolBoyBlood, at);
    if (!backPackToThow.empty())
        if (SceneObject* pack = templates.spawn(backPackToThow, at))
            if (auto* body = pack->get<Body>()) {
                body->addTorque(kBackpackTorque);
                // The integer range leaves out its upper end, so this is an even choice between
                // right and left.
                float x = Random::range(0, 2) == 0 ? kBackpackX : -kBackpackX;
                body->addForce({x, kBackpackY});
            }
    SceneObject* root = mainObject();
    if (!isMenu && root)
        if (auto* tab = root->get<IOffScreenTab>()) tab->deleteTab();
    setIsDead(true);
    SputnikLesson* lesson = SputnikLesson::running;
    // The lesson hears only of enemies whose root name contains "FINISHER", and only while it
    // waits for a kill.
    if (lesson && lesson->isReadyToKill && root && root->name.find("FINISHER") != std::string::npos)
        lesson->AfterKilling();
    // Nothing is left of him but the blood and the backpack.
    if (root) scene().destroy(root);
}

}  // namespace pb
