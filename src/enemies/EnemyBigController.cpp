/*
 * Gives the gunner a random pace and laugh, and on a win switches off his aim, brings the walking
 * arms back and then runs the shared win handling. Targeting and firing belong to ShootEnemy1,
 * which is reached through Hips and silenced by disabling it.
 */
#include "enemies/EnemyBigController.h"

#include "enemies/ShootEnemy1.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

void EnemyBigController::onCreate() {
    // Drawn before Enemy::onCreate, so the base set-up runs with this pace already in place.
    speed = Random::range(kSpeedMin, kSpeedMax);
    Enemy::onCreate();
}

void EnemyBigController::onStart() {
    play("LaughEnemyBig" + std::to_string(Random::range(1, 3)));
    // Shown in the enemy introduction, he only poses: the aim stays off.
    if (engine().scenes().current() == "Intro")
        if (SceneObject* h = Hips.get())
            if (auto* aim = h->get<ShootEnemy1>()) aim->setEnabled(false);
}

void EnemyBigController::winAnimation() {
    ableToDamage = false;
    if (SceneObject* h = Hips.get())
        if (auto* aim = h->get<ShootEnemy1>()) aim->setEnabled(false);
    for (ObjectRef* arm : {&leftArm, &rightArm})
        if (SceneObject* o = arm->get()) o->setActive(true);
    if (Animator* a = animator()) {
        // Enabled and back at normal speed before the base class starts the win.
        a->setEnabled(true);
        a->speed = 1;
    }
    Enemy::winAnimation();
}

void EnemyBigController::SetAlpha(bool active, bool isIdle) {
    SceneObject* face = (isIdle ? idle : angry).get();
    if (!face) return;
    if (auto* sr = face->get<SpriteRenderer>()) sr->color.a = active ? 1.f : 0.f;
}

}  // namespace pb
