/*
 * Runs until his reach touches something that can be damaged, then stops and starts the fuse
 * routine. After the wait that routine damages the remembered target, shakes, spawns the explosion
 * and ends in Die, which destroys the root. Being killed on the way leads straight to Die, with
 * blood but no explosion.
 */
#include "enemies/EnemySchoolBoyFatController.h"

#include "enemies/IDamageable.h"
#include "enemies/IOffScreenTab.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"

namespace pb {

void EnemySchoolBoyFatController::onCreate() {
    speed = Random::range(kSpeedMin, kSpeedMax);
    Enemy::onCreate();
}

void EnemySchoolBoyFatController::onStart() {
    play("LaughSchoolBoyFat");
}

void EnemySchoolBoyFatController::onFrame() {
    // Passes the current speed each frame, so the zero set on contact is what halts him.
    if (ableToRun) Run(speed);
}

void EnemySchoolBoyFatController::contactStep(Collider& other) {
    auto* d = other.object().get<IDamageable>();
    if (!d || !d->CanBeDamaged()) return;
    speed = 0;
    isDamaging = true;
    if (Animator* a = animator()) a->setTrigger("explode");
    // The fuse routine takes no argument; it reads the target from here once the wait is over.
    setTargetToDamage(&other.object());
    startRoutine(IExplode());
}

void EnemySchoolBoyFatController::Explode() {
    startRoutine(IExplode());
}

Routine EnemySchoolBoyFatController::IExplode() {
    if (Animator* a = animator()) a->setTrigger("explode");
    co_await wait(kFuseSeconds);
    // A target that went away during the fuse takes nothing; he blows up anyway.
    if (SceneObject* target = TargetToDamage())
        if (auto* d = target->get<IDamageable>()) d->takeDamage(damage);
    runShake();
    if (!schoolExplosion.empty())
        engine().templates().spawn(schoolExplosion, transform().position());
    play("Explosion1");
    Die(false, false, false);
}

void EnemySchoolBoyFatController::Die(bool, bool, bool) {
    // Keeps the blood and the removal to one time, whether the killer or his own explosion comes
    // first.
    if (isDead) return;
    if (!schoolBoyBlood.empty()) engine().templates().spawn(schoolBoyBlood, transform().position());
    SceneObject* root = mainObject();
    if (root)
        if (auto* tab = root->get<IOffScreenTab>()) tab->deleteTab();
    setIsDead(true);
    if (root) scene().destroy(root);
}

}  // namespace pb
