/*
 * Runs the boss tank. Each frame it scales the health bar, looks ahead for a school, picks a speed
 * from its height over the ground line, drives, and starts a shelling routine once the last one
 * has finished. Grinding by contact does its damage apart from the shells. isDamaging and
 * finishedDamaging gate the shelling, and stopDamaging resets both, so a lost target, a win and
 * death pass through it. Die counts the hits and hands the last one to IDeath, which ends by
 * destroying the root.
 */
#include "enemies/EnemyDirectorController.h"

#include <cmath>

#include "enemies/IDamageable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "services/AudioManager.h"
#include "state/PlayerController.h"

namespace pb {

EnemyDirectorController* EnemyDirectorController::instance = nullptr;

EnemyDirectorController::~EnemyDirectorController() {
    // A rejected duplicate is destroyed too, and it must not clear the pointer to the Director
    // still riding.
    if (instance == this) instance = nullptr;
}

void EnemyDirectorController::onCreate() {
    // Only one Director rides at a time: a second one is gone at once.
    if (instance && instance != this) {
        if (SceneObject* root = mainObject()) scene().destroy(root);
        // Leaving here keeps the duplicate from claiming instance or running the base set-up.
        return;
    }
    instance = this;
    Enemy::onCreate();
}

void EnemyDirectorController::onStart() {
    // The full length of the health bar: onFrame divides the lives left by it.
    initalLives = lives;
    play("LaughEnemyDirector");
    if (engine().scenes().current() != "Intro") play("Director2");
    if (SceneObject* root = mainObject()) {
        Vec3 p = root->transform().position();
        root->transform().setPosition({p.x + kStartShiftX, p.y + kStartShiftY, p.z});
    }
    // The rays ask only for what they look for.
    LayerMask schools = LayerMask::none();
    for (SceneObject* s : scene().findAllWithTag("school"))
        schools = schools.with(s->layer());
    // With no school in the scene the mask keeps its default of all layers, and the tag test in
    // onFrame still picks out schools.
    if (schools != LayerMask::none()) schoolMask_ = schools;
    if (PhysicsWorld* world = PhysicsWorld::find(engine())) {
        int scenery = world->layers().find("Scenery");
        if (scenery >= 0) groundMask_ = LayerMask::of({scenery});
    }
}

void EnemyDirectorController::setTargetToDamage(SceneObject* value) {
    // Comes before the assignment because stopDamaging reads the old target's name and then clears
    // the field itself.
    if (!value) stopDamaging();
    Log::info("CHANGED TARGET!");
    targetToDamage = value;
}

void EnemyDirectorController::contactStep(Collider& other) {
    // The tracks grind whatever they touch, shelling or not.
    if (isDead) return;
    auto* d = other.object().get<IDamageable>();
    if (!d || !d->CanBeDamaged()) return;
    // Its reach and its solid body may both touch the same thing: once a step.
    uint64_t step = engine().clock().physicsStepCount();
    // A new step number empties the list, so a thing still touching the tank is ground again on
    // the next step.
    if (step != grindStep_) {
        grindStep_ = step;
        ground_.clear();
    }
    for (const ObjectRef& o : ground_)
        if (o.get() == &other.object()) return;
    ground_.emplace_back(&other.object());
    d->takeDamage(kGrind);
}

void EnemyDirectorController::Run(float s) {
    Enemy::Run(s);
}

void EnemyDirectorController::onFrame() {
    if (isDead) return;
    if (SceneObject* fill = fillImage.get()) {
        Vec3 sc = fill->transform().localScale();
        // With 3 of 6 lives left the fill is 0.5 wide. Without the casts, whole-number division
        // would empty the bar at the first lost life, and the test on initalLives avoids dividing
        // by zero.
        float f = initalLives > 0 ? static_cast<float>(lives) / static_cast<float>(initalLives) : 0;
        fill->transform().setLocalScale({f, sc.y, sc.z});
    }
    PhysicsWorld* world = PhysicsWorld::find(engine());
    Vec2 here = transform().position2D();
    if (world && !TargetToDamage()) {
        for (const RayHit& hit :
             world->raycastAll(here, {1, 0}, PhysicsWorld::kUnlimited, schoolMask_)) {
            SceneObject& o = hit.collider->object();
            // The ray has no end, so the reach is tested here in x: at the default 3.5 a school
            // 3.4 away stops the tank and one 3.6 away is passed over.
            if (o.tag != "school" || std::abs(hit.point.x - here.x) > distance) continue;
            ableToRun = false;
            setTargetToDamage(&o);
            isDamaging = true;
            // Kept for IAttack, which spawns the shell's burst at this spot.
            pointOfDamage = {hit.point.x, hit.point.y, 0};
            break;
        }
    }
    if (SceneObject* rise = pointForRising.get(); world && rise) {
        Vec2 from = rise->transform().position2D();
        for (const RayHit& hit :
             world->raycastAll(from, {0, -1}, PhysicsWorld::kUnlimited, groundMask_)) {
            if (hit.collider->object().name.find("line") == std::string::npos) continue;
            distanceForRising = std::abs(from.y - hit.point.y);
            // A gap of 0.5 above the line gives speed 2, while 0.3 or less gives 0.3.
            speed = distanceForRising > kRiseThreshold ? kFast : kSlow;
        }
    }
    if (ableToRun) Run(speed);
    cooldown -= gameClock().deltaTime();
    if (isDamaging && !isDead && !IsFreezed && TargetToDamage() && finishedDamaging &&
        !PlayerController::Lost && !PlayerController::Won) {
        Log::info("attack");
        routine = startRoutine(IAttack());
        return;
    }
    if (!TargetToDamage() && isDamaging) stopDamaging();
}

Routine EnemyDirectorController::IAttack() {
    finishedDamaging = false;
    if (Animator* a = animator()) a->setTrigger("damage");
    co_await wait(kAimSeconds);
    // A stop during the aiming wait sets this flag, and then no shell is fired.
    if (finishedDamaging) co_return;
    if (!particleOnSchool.empty()) engine().templates().spawn(particleOnSchool, pointOfDamage);
    if (SceneObject* muzzle = pointForSmoke.get(); muzzle && !particleSmoke.empty())
        engine().templates().spawn(particleSmoke, muzzle->transform().position());
    runShake();
    if (SceneObject* target = TargetToDamage())
        if (auto* d = target->get<IDamageable>()) d->takeDamage(damage);
    play("Director3");
    co_await wait(kReloadSeconds);
    // Held false through the reload, which is what keeps onFrame from starting a second shot over
    // this one.
    finishedDamaging = true;
}

void EnemyDirectorController::stopDamaging() {
    Log::info("STOP!");
    // Stopping the routine skips its last line, so finishedDamaging has to be set by hand below;
    // left false, it would block every later attack.
    if (routine) stopRoutine(routine);
    routine = {};
    isDamaging = false;
    finishedDamaging = true;
    ableToRun = true;
    if (Animator* a = animator()) a->play("Run");
    SceneObject* target = TargetToDamage();
    // After a side school the tank shells from 5.5 away instead of 3.5. The name must be read
    // before the target is cleared below.
    if (target && (target->name == "Left" || target->name == "Right"))
        distance = kSideSchoolDistance;
    targetToDamage = nullptr;
}

void EnemyDirectorController::winAnimation() {
    if (AudioManager::instance) AudioManager::instance->Stop("Director2");
    ableToDamage = false;
    play("Director1");
    if (isDamaging) stopDamaging();
    isDamaging = false;
    // Set after stopDamaging, which turns ableToRun back on; the other way round the tank would
    // drive on after the win.
    ableToRun = false;
    if (Animator* a = animator()) a->setTrigger("win");
}

Routine EnemyDirectorController::IHitCooldown() {
    co_await wait(kProtectSeconds);
    allowedToHit = true;
}

void EnemyDirectorController::Die(bool, bool, bool) {
    // Each counted hit closes this gate and IHitCooldown opens it again. Hits in between cost no
    // life and do not restart the wait.
    if (!allowedToHit) return;
    --lives;
    Log::info("FFFFFF");
    allowedToHit = false;
    routineHitting = startRoutine(IHitCooldown());
    // The sixth counted hit of 6 goes past this line. Later ones stop here on isDead, so the death
    // routine starts only once.
    if (lives > 0 || isDead) return;
    if (isDamaging) stopDamaging();
    setIsDead(true);
    if (SceneObject* fill = fillImage.get())
        if (SceneObject* bar = fill->parent()) scene().destroy(bar);
    startRoutine(IDeath());
}

// Small blasts come at 0, 0.3 and 0.6 seconds, the big one with the two enemies at 1.0, and the
// driver and the root go at 2.0. The root is last because the earlier steps still take their
// positions from this object.
Routine EnemyDirectorController::IDeath() {
    auto at = [this](float dx) {
        Vec3 p = transform().position();
        return Vec3{p.x + dx, p.y, 0};
    };
    auto spawn = [this](const std::string& name, Vec3 where) {
        if (!name.empty()) engine().templates().spawn(name, where);
    };
    if (AudioManager::instance) AudioManager::instance->Stop("Director2");
    if (Animator* a = animator()) a->setTrigger("die");
    play("Director4");
    play("Explosion10");
    spawn(particleSmall, at(-0.3f));
    co_await wait(0.3f);
    play("Explosion11");
    spawn(particleSmall, at(0.4f));
    co_await wait(0.3f);
    play("Explosion10");
    spawn(particleSmall, at(1.1f));
    co_await wait(0.4f);
    play("Explosion1");
    spawn(particleBig, at(0));
    spawn(enemy1Prefab, at(0));
    spawn(enemy2Prefab, at(0));
    for (ObjectRef& part : tankParts)
        if (SceneObject* o = part.get()) scene().destroy(o);
    co_await wait(1.f);
    play("BloodSplash1");
    if (SceneObject* driver = director.get()) {
        if (auto* body = driver->get<Body>()) body->setType(BodyType::Kinematic);
        spawn(particleOnDestroyDirector, driver->transform().position());
        scene().destroy(driver);
    }
    if (SceneObject* root = mainObject()) scene().destroy(root);
}

}  // namespace pb
