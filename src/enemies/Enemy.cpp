/*
 * Drives an enemy from creation to death. onCreate picks its walking speed; each frame onFrame
 * walks it and counts down to the next hit. contactStep, called by physics, halts it at a target,
 * after which onFrame deals the damage until the target is gone and stopDamaging sends it on.
 * Speed doubles as state: zero means standing at a target, initialSpeed means walking normally,
 * and DecreaseSpeed relies on both. Die leaves the falling apart to PartsOfEnemy, while setIsDead
 * pays the rewards and updates the counters.
 */
#include "enemies/Enemy.h"

#include "abilities/Abilities2.h"
#include "bus/BusController.h"
#include "enemies/AliveEnemyCount.h"
#include "enemies/CheckCollision.h"
#include "enemies/DialogSystem.h"
#include "enemies/HitShake.h"
#include "enemies/ICoinDisplay.h"
#include "enemies/IDamageable.h"
#include "enemies/PartsOfEnemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"
#include "services/PlayGamesManager.h"
#include "services/RankManager.h"
#include "state/EnergyCount.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

IDamageable* damageableOn(SceneObject* o) {
    return o ? o->get<IDamageable>() : nullptr;
}

// The deathmatch controller's count of living enemies, or nullptr when the
// scene has none.
int* enemiesAlive(Scene& scene) {
    // Searches every root on each call and returns a pointer into the component found, so use the
    // result at once and do not store it.
    for (SceneObject* root : scene.roots())
        if (auto* count = root->getInChildren<AliveEnemyCount>(true)) return &count->EnemiesAlive;
    return nullptr;
}

void playCoinAnimation(Scene& scene) {
    for (SceneObject* root : scene.roots())
        if (auto* coins = root->getInChildren<ICoinDisplay>()) {
            coins->PlayAnimation();
            return;
        }
}

void collectShakes(SceneObject& o, SceneObject*& last) {
    // No early exit: the walk goes parent first, then children in order, and a later match
    // overwrites an earlier one. With two objects of this name the last one visited wins.
    if (o.name == "shake") last = &o;
    for (SceneObject* c : o.children())
        collectShakes(*c, last);
}

}  // namespace

void Enemy::play(const std::string& sound) {
    AudioManager::play(sound);
}

SceneObject* Enemy::mainObject() const {
    return object().parent();
}

Animator* Enemy::animator() const {
    SceneObject* root = mainObject();
    return root ? root->get<Animator>() : nullptr;
}

Transform* Enemy::CenterOfEnemy() const {
    CheckCollision* c = centre_.get();
    // The cached centre is used only while it still exists and sits directly under the current
    // root; otherwise the search runs again and may end with nullptr.
    if (!c || c->object().parent() != mainObject()) {
        SceneObject* root = mainObject();
        c = root ? root->getInChildren<CheckCollision>(true) : nullptr;
        centre_ = c;
    }
    return c ? &c->transform() : nullptr;
}

SceneObject* Enemy::aliveCentre() const {
    if (isDead) return nullptr;
    Transform* centre = CenterOfEnemy();
    return centre ? &centre->owner() : nullptr;
}

std::vector<SpriteRenderer*> Enemy::sprites() const {
    SceneObject* root = mainObject();
    return root ? root->getAllInChildren<SpriteRenderer>(true) : std::vector<SpriteRenderer*>{};
}

// ---- creation and frames ----------------------------------------------------

void Enemy::onCreate() {
    if (!isMenuScene && GameMode::isDeathmatch()) {
        // At most eight at once: one too many takes itself off the count.
        if (int* alive = enemiesAlive(scene()); alive && *alive >= kDeathmatchCap) {
            // This way out does not pass through setIsDead, which is where an enemy normally
            // leaves the count.
            --*alive;
            if (SceneObject* root = mainObject()) scene().destroy(root);
        }
    }
    ableToDamage = true;
    isDead = false;
    // A template speed of 1 becomes something between 0.95 and 1.05. Both fields must get the same
    // drawn number, because DecreaseSpeed compares them for exact equality.
    speed = initialSpeed = Random::range(speed - 0.05f, speed + 0.05f);
    isDamaging = false;
    // The first hit cannot land sooner than one full cooldown after creation. The countdown goes
    // on during the walk, so an enemy that walked longer than that strikes as soon as it arrives.
    cooldown = cooldownTime;
    SceneObject* found = nullptr;
    collectShakes(object(), found);
    shake = found;
    if (!found) Log::error("SHAKE OBJECT WAS NOT FOUND!");
}

void Enemy::onFrame() {
    // At a target this still runs, but speed is then zero and the enemy stays put.
    if (ableToRun) Run(speed);
    cooldown -= gameClock().deltaTime();
    SceneObject* target = TargetToDamage();
    // A target switched off (a fallen school) is gone: hitting it on would
    // hold the enemy at a ruin for good.
    if (target && !target->activeInHierarchy()) target = nullptr;
    if (cooldown <= 0 && isDamaging && !isDead && !IsFreezed && target && !PlayerController::Lost &&
        !PlayerController::Won) {
        // Restarted in full, not topped up, so time overrun below zero is not carried into the
        // next hit.
        cooldown = cooldownTime;
        if (IDamageable* d = damageableOn(target)) d->takeDamage(damage);
        playHitSound();
        runShake();
        return;
    }
    // The target was destroyed or switched off, so the enemy walks on at its initial speed.
    if (!target && isDamaging) stopDamaging();
}

void Enemy::Run(float s) {
    if (SceneObject* root = mainObject())
        root->transform().translateSelf(Vec3{1, 0, 0} * (gameClock().deltaTime() * s));
}

void Enemy::contactStep(Collider& other) {
    IDamageable* d = damageableOn(&other.object());
    if (!d || !d->CanBeDamaged() || !ableToDamage) return;
    // Walking stops through speed and not through ableToRun, since a zero speed is how
    // DecreaseSpeed recognises a hitting enemy. This repeats on every physics step of contact;
    // with two targets in reach, the one reported last is kept.
    speed = 0;
    isDamaging = true;
    if (Animator* a = animator()) a->setBool("damage", true);
    setTargetToDamage(&other.object());
}

void Enemy::setTargetToDamage(SceneObject* value) {
    // Clearing the target also resumes walking. Setting one only stores it; contactStep is what
    // starts the hitting.
    if (!value) stopDamaging();
    targetToDamage = value;
}

void Enemy::stopDamaging() {
    isDamaging = false;
    speed = initialSpeed;
    if (Animator* a = animator()) a->setBool("damage", false);
}

void Enemy::winAnimation() {
    speed = 0;
    // Keeps contactStep from taking a new target. With isDamaging also off, onFrame neither hits
    // nor calls stopDamaging, which would restore the speed.
    ableToDamage = false;
    isDamaging = false;
    if (Animator* a = animator()) a->setTrigger("win");
}

void Enemy::runShake() {
    SceneObject* s = shake.get();
    if (!s) return;
    auto* effect = s->get<HitShake>();
    // Without a template name on the HitShake there is nothing to copy, and the hit goes without a
    // shake.
    if (!effect || effect->copyTemplate.empty()) return;
    SceneObject* copy = engine().templates().spawn(effect->copyTemplate, s->transform().position(),
                                                   {}, s->parent());
    if (copy) scene().destroy(copy);
}

// ---- death ------------------------------------------------------------------

void Enemy::Die(bool Impact, bool Blood, bool Stamp) {
    // Several weapons may strike in one frame; this stops an enemy already marked dead from
    // falling apart or paying out again.
    if (isDead) return;
    SceneObject* root = mainObject();
    PartsOfEnemy* parts = root ? root->get<PartsOfEnemy>() : nullptr;
    if (!parts) {
        // Nothing to fall apart: the death still counts.
        setIsDead(true);
        return;
    }
    parts->Die();
    if (Impact) parts->ImpactAdd();
    if (Blood) parts->RandomBloodCome();
    if (Stamp) parts->MakeStamp();
}

void Enemy::setIsDead(bool value) {
    // There is no check for an enemy already dead here: each call with true pays the rewards
    // again, so callers must make sure it happens once. False merely clears the flag.
    if (value) {
        if (!isMenuScene) {
            if (auto* dialog = object().get<DialogSystem>()) dialog->DestroyDialogWindow();
            keys::Coins.add(rewardForKilling);
            playCoinAnimation(scene());
            if (keys::currentModel.get() == 2) {
                if (Abilities2::HealthForKilling)
                    if (SceneObject* bus = scene().findWithTag("BUS"))
                        if (auto* controller = bus->get<BusController>()) controller->Health += 50;
                if (Abilities2::AdditionalRewardOn) EnergyCount::add(2);
            }
            int killed = keys::enemiesKilled.add(1);
            keys::MissionFirstValue.add(1);
            PlayGamesManager::PostToLeaderboard(
                killed, PlayGamesManager::LeaderboardID::TOTALENEMIESKILLED);
            // Tested for equality so that the unlock is requested on the kill that brings the
            // total to exactly 1000, not on every later one.
            if (killed == kKillerAt)
                PlayGamesManager::UnlockAchievement(PlayGamesManager::AchievementID::Killer);
            if (GameMode::isDeathmatch())
                if (int* alive = enemiesAlive(scene())) --*alive;
            RankManager::AddXP(kXpForKill);
        }
        play("BloodSplash" + std::to_string(Random::range(1, 7)));
        // A frozen enemy would otherwise keep its cyan tint as a corpse.
        if (IsFreezed)
            for (SpriteRenderer* sr : sprites())
                sr->color = Color::white();
    }
    // Set last, so everything called above still sees the enemy as alive.
    isDead = value;
}

// ---- slowing down and the damage boost ----------------------------------------

void Enemy::DecreaseSpeed(float value) {
    // Anything but these two speeds means a slow-down is already running. With an initial speed of
    // 1.02 and a value of 0.5, a walker drops to 0.52 and further requests are ignored; a frozen
    // hitter has isDamaging off and speed 0, which also fails the test.
    bool normal = isDamaging ? speed == 0 : speed == initialSpeed;
    if (normal) startRoutine(IDecreaseSpeed(value));
}

Routine Enemy::IDecreaseSpeed(float value) {
    SceneObject* root = mainObject();
    Log::info("decreased: " + (root ? root->name : std::string()));
    frozenColours_.clear();
    for (SpriteRenderer* sr : sprites()) {
        // Kept as weak links with their colours, because sprites may be destroyed during the wait.
        frozenColours_.emplace_back(sr, sr->color);
        sr->color = kFrozenTint;
    }
    IsFreezed = true;
    // Remembered across the wait: the flag itself is cleared below, and the end of the routine
    // must undo the same branch it took here.
    bool wasHitting = isDamaging;
    if (wasHitting) {
        isDamaging = false;
        ableToRun = false;
        ableToDamage = false;
        if (Animator* a = animator()) {
            // Stops the animation in its current pose; it is set back to 1 after the wait.
            a->speed = 0;
            Log::info("Stop damaging");
            a->setBool("damage", false);
        } else {
            Log::info("Stop damaging");
        }
    } else {
        speed -= value;
    }
    co_await wait(kSlowSeconds);
    IsFreezed = false;
    if (wasHitting) {
        isDamaging = true;
        ableToRun = true;
        ableToDamage = true;
        if (Animator* a = animator()) {
            a->speed = 1;
            a->setBool("damage", true);
        }
    } else {
        speed = initialSpeed;
    }
    for (auto& [sr, colour] : frozenColours_)
        if (SpriteRenderer* s = sr.get()) s->color = colour;
    frozenColours_.clear();
}

void Enemy::setIsDamageIncreased(bool value) {
    if (value) startRoutine(IIncreaseDamage());
    isDamageIncreased = value;
}

Routine Enemy::IIncreaseDamage() {
    // The old value is put back as it was, not halved: 10 becomes 20 and then 10 again. Any other
    // change to damage during the six seconds is overwritten.
    float remembered = damage;
    damage *= 2;
    co_await wait(kBoostSeconds);
    damage = remembered;
    isDamageIncreased = false;
}

}  // namespace pb
