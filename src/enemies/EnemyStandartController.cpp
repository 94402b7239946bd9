/*
 * Draws a weapon by lot at creation and fits the enemy to it: animations, the weapon's slot among
 * the body parts, and the width of the reach. The base creation step runs after that, and a menu
 * scene then overrides the walk with a victory pose.
 */
#include "enemies/EnemyStandartController.h"

#include "enemies/PartsOfEnemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"

namespace pb {

void EnemyStandartController::onCreate() {
    speed = Random::range(kSpeedMin, kSpeedMax);
    SceneObject* root = mainObject();
    Animator* anim = animator();
    PartsOfEnemy* parts = root ? root->get<PartsOfEnemy>() : nullptr;
    // In the enemy introduction he shows both his weapons.
    const bool intro = engine().scenes().current() == "Intro";
    float reach;
    // Fits him out with the kept weapon and, outside the introduction, destroys the other one.
    auto hold = [&](ObjectRef& kept, ObjectRef& other, const ControllerRef& controller) {
        if (anim && controller) anim->setController(controller);
        if (parts) {
            // The weapon's slot must exist before it is written: a list of 8 parts grows to 11,
            // with the gaps left empty.
            if (parts->rbs.size() <= PartsOfEnemy::kWeaponIndex)
                parts->rbs.resize(PartsOfEnemy::kWeaponIndex + 1);
            SceneObject* w = kept.get();
            parts->rbs[PartsOfEnemy::kWeaponIndex] = w ? w->get<Body>() : nullptr;
        }
        if (!intro)
            if (SceneObject* o = other.get()) scene().destroy(o);
        currentWeapon = kept;
    };
    if (Random::range(0, 2) == 0) {
        hold(weapon2, weapon1, animator2);
        reach = Random::range(kReach2Min, kReach2Max);
    } else {
        hold(weapon1, weapon2, animator1);
        reach = Random::range(kReach1Min, kReach1Max);
    }
    if (BoxCollider* box = colliderToChange.get()) {
        auto* own = object().get<BoxCollider>();
        // Only the width is drawn by lot; the height follows his own box if he has one, else stays
        // as it was.
        box->setSize({reach, own ? own->size().y : box->size().y});
    }
    Enemy::onCreate();
    if (isMenuScene) {
        isDamaging = false;
        speed = 0;
        if (anim) anim->setTrigger("win");
    }
}

void EnemyStandartController::onStart() {
    play("LaughEnemyStandart" + std::to_string(Random::range(1, 3)));
}

void EnemyStandartController::playHitSound() {
    // Picks 3 or 4, since the upper end is left out.
    play("Destroy" + std::to_string(Random::range(3, 5)));
}

}  // namespace pb
