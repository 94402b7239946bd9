/*
 * Runs a thrower who walks until she touches something that can be damaged, then stands and throws
 * flasks at it. contactStep takes the target, and onFrame starts IAttack whenever the last throw
 * is finished and carries the new flask along with her hand. At the release IAttack pushes the
 * flask off and fills in its Poison. stopDamaging ends the throw, removes the flask and restores
 * her walk, both when the target is cleared and when she wins.
 */
#include "enemies/EnemyHimichkaController.h"

#include "enemies/IDamageable.h"
#include "enemies/Poison.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "state/PlayerController.h"

namespace pb {

void EnemyHimichkaController::onCreate() {
    // Each one reaches a little differently far.
    float r = Random::range(0.f, reachDraw);
    // Offset and width grow together so that the near edge stays put and only the far edge moves,
    // by 2 * r: a draw of 0.5 lets her reach 1 further.
    if (BoxCollider* box = triggerCollider.get()) {
        box->setOffset({r + reachAhead, box->offset().y});
        box->setSize({2 * r + reachSpan, box->size().y});
    }
    Enemy::onCreate();
}

void EnemyHimichkaController::onStart() {
    play("LaughEnemyHimichka");
}

void EnemyHimichkaController::setTargetToDamage(SceneObject* value) {
    // stopDamaging still needs the old target to see whether it was a side school, so it runs
    // before the new value is stored.
    if (!value) stopDamaging();
    Log::info("CHANGED TARGET!");
    targetToDamage = value;
}

void EnemyHimichkaController::contactStep(Collider& other) {
    auto* d = other.object().get<IDamageable>();
    if (!d || !d->CanBeDamaged() || !ableToDamage || TargetToDamage()) return;
    // She keeps her first target until she is told to stop.
    speed = 0;
    setTargetToDamage(&other.object());
    isDamaging = true;
}

// Child 0 plays during a throw, 1 while she walks and 2 on a win; a missing one gives null.
Particles* EnemyHimichkaController::effect(size_t i) const {
    SceneObject* holder = Weapon1.get();
    SceneObject* c = holder ? holder->child(i) : nullptr;
    return c ? c->get<Particles>() : nullptr;
}

void EnemyHimichkaController::showHandFlask(bool on) {
    if (SceneObject* hand = Weapon.get())
        if (auto* sr = hand->get<SpriteRenderer>()) sr->setEnabled(on);
}

void EnemyHimichkaController::onFrame() {
    if (ableToRun) {
        Run(speed);
        if (Particles* p = effect(1); p && !p->isPlaying()) p->play();
    }
    cooldown -= gameClock().deltaTime();
    if (isDamaging && !isDead && !IsFreezed && TargetToDamage() && finishedDamaging &&
        !PlayerController::Lost && !PlayerController::Won) {
        Log::info("attack");
        routine = startRoutine(IAttack());
    }
    SceneObject* flask = currentPoison.get();
    SceneObject* hand = Weapon.get();
    // Once IAttack clears keepPoisonAttached the flask is left to its own body; moving it here any
    // longer would pin it to her hand.
    if (flask && hand && keepPoisonAttached && !finishedDamaging) {
        flask->transform().setPosition(hand->transform().position());
        flask->transform().setRotation2D(hand->transform().rotation2D());
    }
}

Routine EnemyHimichkaController::IAttack() {
    ++attacktimes;
    finishedDamaging = false;
    if (Animator* a = animator()) a->setTrigger("test");
    SceneObject* target = TargetToDamage();
    SceneObject* hand = Weapon.get();
    Vec3 at = hand ? hand->transform().position() : transform().position();
    float turn = hand ? hand->transform().rotation2D() : 0;
    SceneObject* flask =
        poisonPrefab.empty() ? nullptr : engine().templates().spawn(poisonPrefab, at, {0, 0, turn});
    if (flask) {
        flask->name = "POISON FOR " + (target ? target->name : std::string());
        // The spawned flask takes the place of the one drawn in her hand, so the sprite is hidden
        // until the throw.
        showHandFlask(false);
    }
    currentPoison = flask;
    keepPoisonAttached = true;
    if (Particles* p = effect(0)) p->play();
    co_await wait(kHoldSeconds);

    flask = currentPoison.get();
    // Read again after the hold, because the flask may be gone or the attack stopped by now.
    if (flask && !finishedDamaging) {
        auto* body = flask->get<Body>();
        if (body) {
            // Made dynamic before the push, since a force does not move a kinematic body.
            body->setType(BodyType::Dynamic);
            body->setVelocity({0, 0});
        }
        SceneObject* root = mainObject();
        bool right = root && root->name.find("Right") != std::string::npos;
        target = TargetToDamage();
        if (target && target->tag == "school")
            force = {right ? Random::range(-kSchoolForceMax, -kSchoolForceMin)
                           : Random::range(kSchoolForceMin, kSchoolForceMax),
                     kSchoolForceY};
        else
            force = {right ? -kBoxForceX : kBoxForceX, kBoxForceY};
        keepPoisonAttached = false;
        if (body) body->addForce(force);
        if (auto* poison = flask->get<Poison>()) {
            poison->startedFlying = true;
            poison->damage = damage;
            poison->isRight = right;
            if (target && target->name.find("box") != std::string::npos)
                poison->radius = kBoxRadius;
        }
        showHandFlask(true);
    }
    co_await wait(kAfterThrowSeconds);
    // Only now may onFrame begin the next throw, so the flasks come one at a time.
    finishedDamaging = true;
}

void EnemyHimichkaController::stopDamaging() {
    Log::info("STOP! destroy poison");
    if (routine) stopRoutine(routine);
    routine = {};
    finishedDamaging = true;
    if (Particles* p = effect(0)) p->stop();
    // currentPoison is not cleared at the throw, so a flask still in flight is removed as well.
    if (SceneObject* flask = currentPoison.get()) scene().destroy(flask);
    currentPoison = nullptr;
    showHandFlask(true);
    isDamaging = false;
    keepPoisonAttached = false;
    speed = initialSpeed;
    if (Animator* a = animator()) a->play("walk");
    SceneObject* target = TargetToDamage();
    if (target && (target->name == "Left" || target->name == "Right")) {
        // A side school is down: she has to come nearer to reach the next.
        if (BoxCollider* box = triggerCollider.get()) {
            // The far edge draws back by kShrinkOffset plus half of kShrinkWidth.
            box->setSize({box->size().x - kShrinkWidth, box->size().y});
            box->setOffset({box->offset().x - kShrinkOffset, box->offset().y});
        }
    }
    targetToDamage = nullptr;
}

void EnemyHimichkaController::winAnimation() {
    ableToDamage = false;
    if (isDamaging) stopDamaging();
    if (Particles* p = effect(2)) p->play();
    isDamaging = false;
    // Must follow stopDamaging, which sets her speed back to initialSpeed.
    speed = 0;
    if (Animator* a = animator()) a->setTrigger("win");
}

}  // namespace pb
