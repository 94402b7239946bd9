/*
 * Runs a walker who enters and escapes through portals. SetPortal moves him to the other edge and
 * starts IPortal, which holds him still, throws him out with a jump and then lets him walk.
 * onFrame moves him, starts the spell when a target and the cooldown allow it, and searches the
 * danger box for a reason to escape. While portalAnimationIsPlaying is set, the danger box opens
 * no portal and Die does nothing. The side he is on is kept in his root object's name, which
 * decides the jump's direction and the next edge.
 */
#include "enemies/EnemyFizikController.h"

#include "enemies/CheckCollision.h"
#include "enemies/IDamageable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/Particles.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

// Where a portal opens, by the edge he leaves: two spots on the other side.
constexpr Vec3 kToLeft[2] = {{-6.25f, -4.6f, 0}, {-9.865f, -4.3f, 0}};
constexpr Vec3 kToRight[2] = {{8, -4.6f, 0}, {11.55f, -4.3f, 0}};

bool namedRight(const SceneObject* root) {
    return root && root->name.find("Right") != std::string::npos;
}

}  // namespace

void EnemyFizikController::onCreate() {
    Enemy::onCreate();
    // onStart and the danger check in onFrame also return early in the menu, so neither opens a
    // portal there.
    if (isMenuScene) {
        isDamaging = false;
        speed = 0;
        if (Animator* a = animator()) a->setTrigger("win");
    }
}

void EnemyFizikController::setContactCheck(bool on) {
    if (SceneObject* p = pointForCollisions.get())
        if (auto* check = p->get<CheckCollision>()) check->setEnabled(on);
}

void EnemyFizikController::onStart() {
    if (isMenuScene) return;
    setContactCheck(false);
    appearedFistTime = false;
    play("LaughEnemyFizik");
    // Only bombs and the bus send him away: the danger box asks their layers.
    if (PhysicsWorld* world = PhysicsWorld::find(engine())) {
        // The mask starts empty and gains the bomb layer, then the layer of each collider on the
        // bus, as its parts may lie on different ones.
        dangerMask_ = dangerMask_.with(world->layers().find("Projectile"));
        if (SceneObject* bus = scene().findWithTag("BUS"))
            for (Collider* c : bus->getAllInChildren<Collider>())
                dangerMask_ = dangerMask_.with(c->layer());
    }
    SetPortal();
}

void EnemyFizikController::SetPortal() {
    SceneObject* root = mainObject();
    if (!root) return;
    ++portalsOpened_;
    // With 3 lives the entrance leaves 2, the first escape 1 and the second 0. That switches on
    // his contact check, and onFrame then opens no more portals.
    if (--lives <= 0) setContactCheck(true);
    // An entrance has no spell to break off and no place to vanish from. On an escape this must
    // run before the root is moved, so that the effect appears where he stood.
    if (appearedFistTime) {
        if (isDamaging) stopDamaging();
        if (auto* body = root->get<Body>()) body->setVelocity({0, 0});
        if (!particleEffectOnDisappear.empty())
            engine().templates().spawn(particleEffectOnDisappear, transform().position());
    } else {
        appearedFistTime = true;
    }
    if (SceneObject* old = currentPortal.get()) scene().destroy(old);
    currentPortal = portalPrefab.empty() ? nullptr : engine().templates().spawn(portalPrefab, {});
    play("Portal" + std::to_string(Random::range(1, 3)));

    bool wasRight = namedRight(root);
    // The upper bound is left out for whole numbers, so the index is 0 or 1, one for each spot.
    Vec3 spot = (wasRight ? kToLeft : kToRight)[Random::range(0, 2)];
    root->name = wasRight ? "EnemyFizik" : "EnemyFizikRight";
    bool nowRight = !wasRight;
    root->transform().setLocalEuler(nowRight ? Vec3{0, 180, 0} : Vec3{});
    if (SceneObject* portal = currentPortal.get()) portal->transform().setPosition(spot);
    // The root stands beside the portal, not on it: for the left spot at -6.25, -4.6 it goes to x
    // = -6.25 - 3.1 = -9.35 and y = -4.6 + 0.3 = -4.3.
    float x = spot.x - (nowRight ? kRightRootShift : kLeftRootShift);
    root->transform().setPosition({x, spot.y + kRootLift, 0});
    startRoutine(IPortal());
}

Routine EnemyFizikController::IPortal() {
    portalAnimationIsPlaying = true;
    SceneObject* root = mainObject();
    PhysicsWorld* world = PhysicsWorld::find(engine());
    int enemyLayer = world ? world->layers().find("ENEMY") : -1;
    int hidden = world ? world->layers().find("IgnorePlayerAndEnemyAndBomb") : -1;
    std::vector<ObjectRef> moved, keptHidden;
    // Walks the whole tree under the root with its own stack, since the layer is set object by
    // object.
    std::vector<SceneObject*> todo{root};
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        if (!o) continue;
        for (SceneObject* c : o->children())
            todo.push_back(c);
        // Tested before the move below; in the other order a moved object would land in both lists
        // and be put back on the hidden layer at the end.
        if (o->layer() == hidden) keptHidden.emplace_back(o);
        if (o->layer() == enemyLayer) {
            o->setLayer(hidden);
            moved.emplace_back(o);
        }
    }
    speed = 0;
    Body* body = root ? root->get<Body>() : nullptr;
    // A kinematic body is not moved by gravity or forces, so he stays in the portal while he
    // emerges.
    if (body) body->setType(BodyType::Kinematic);
    if (Animator* a = animator()) a->setTrigger("start");
    co_await wait(kEmergeSeconds);
    // The root and its body are fetched again after the waits, as they may be gone by then.
    body = root && mainObject() ? mainObject()->get<Body>() : nullptr;
    if (body) body->setType(BodyType::Dynamic);
    co_await wait(kWakeSeconds);
    root = mainObject();
    body = root ? root->get<Body>() : nullptr;
    // He jumps inward: towards negative x from the right edge, positive x from the left.
    if (body) body->addForce({namedRight(root) ? -kJumpX : kJumpX, kJumpY});
    co_await wait(kJumpSeconds);
    speed = initialSpeed;
    for (ObjectRef& o : moved)
        if (SceneObject* s = o.get()) s->setLayer(enemyLayer);
    for (ObjectRef& o : keptHidden)
        if (SceneObject* s = o.get()) s->setLayer(hidden);
    // The flag has been set for 2.5 + 0.01 + 0.5 = 3.01 seconds, the time in which he can neither
    // be killed nor escape again.
    portalAnimationIsPlaying = false;
    // Landed: he walks on the street as the others do, his body moved by his
    // steps rather than simulated (thirty simulated walkers cost a frame).
    root = mainObject();
    if (Body* landed = root ? root->get<Body>() : nullptr) {
        landed->setVelocity({0, 0});
        landed->setType(BodyType::Kinematic);
    }
}

// Effect 0 is the charge and 1 to 5 are the spell. A missing stick, holder or child gives null, so
// callers test the result.
Particles* EnemyFizikController::stickEffect(size_t i) const {
    SceneObject* stick = magicStick.get();
    SceneObject* holder = stick ? stick->child(0) : nullptr;
    SceneObject* c = holder ? holder->child(i) : nullptr;
    return c ? c->get<Particles>() : nullptr;
}

void EnemyFizikController::onFrame() {
    if (ableToRun) Run(speed);
    cooldown -= gameClock().deltaTime();
    bool over = PlayerController::Lost || PlayerController::Won;
    if (cooldown <= 0 && isDamaging && !isDead && !IsFreezed && TargetToDamage() &&
        finishedDamaging && !over && ableToDamage) {
        cooldown = cooldownTime;
        attack_ = startRoutine(IAttack());
    } else if (!TargetToDamage() && isDamaging) {
        stopDamaging();
    }
    if (isMenuScene || over || isDead) return;
    SceneObject* point = pointForCollisions.get();
    PhysicsWorld* world = PhysicsWorld::find(engine());
    if (!point || !world || dangerMask_ == LayerMask::none()) return;
    for (Collider* c :
         world->overlapBox(point->transform().position2D(), {kDangerW, kDangerH}, 0, dangerMask_)) {
        // The collider hit may sit on a child without the tag, so the object that carries its body
        // is checked too.
        Body* b = c->attachedBody();
        bool danger = c->object().tag == "Bomb" || c->object().tag == "BUS" ||
                      (b && (b->object().tag == "Bomb" || b->object().tag == "BUS"));
        if (!danger || portalAnimationIsPlaying || lives <= 0) continue;
        Log::info("portalSet");
        SetPortal();
        // One escape per frame, however many bombs came at once.
        break;
    }
}

Routine EnemyFizikController::IAttack() {
    SceneObject* target = TargetToDamage();
    IDamageable* d = target ? target->get<IDamageable>() : nullptr;
    // d is a plain pointer that has to last through the waits, so this reference is tested before
    // each hit in case the target is gone.
    ObjectRef kept = target;
    finishedDamaging = false;
    play("Fizik");
    if (Particles* p = stickEffect(0); p && !p->isPlaying()) p->play();
    co_await wait(kChargeSeconds);
    if (finishedDamaging) co_return;
    for (size_t i = 1; i <= 5; ++i)
        if (Particles* p = stickEffect(i)) p->play();
    co_await wait(kSpellSeconds);
    // The hits fall 1 and 2 seconds after the start, and the rest ends at 5. A stop in between
    // sets finishedDamaging, and the routine leaves at the next check.
    if (finishedDamaging) co_return;
    runShake();
    if (kept && d) d->takeDamage(damage);
    co_await wait(kBetweenHitsSeconds);
    if (finishedDamaging) co_return;
    runShake();
    if (kept && d) d->takeDamage(damage);
    co_await wait(kRestSeconds);
    finishedDamaging = true;
}

void EnemyFizikController::stopDamaging() {
    Log::info("Stopped Damaging!");
    if (attack_) stopRoutine(attack_);
    attack_ = {};
    // The stopped routine can no longer set this itself, and without it no new spell would start.
    finishedDamaging = true;
    for (size_t i = 0; i < 6; ++i)
        if (Particles* p = stickEffect(i)) p->stop();
    isDamaging = false;
    speed = initialSpeed;
    if (Animator* a = animator()) a->setBool("damage", false);
}

void EnemyFizikController::winAnimation() {
    ableToDamage = false;
    if (isDamaging) stopDamaging();
    isDamaging = false;
    // Zeroed after stopDamaging, which gives him back his walking speed.
    speed = 0;
    if (Animator* a = animator()) a->setTrigger("win");
}

void EnemyFizikController::Die(bool Impact, bool Blood, bool Stamp) {
    // Returning before anything is changed leaves the portal routine to finish undisturbed.
    if (isDead || portalAnimationIsPlaying) return;
    if (isDamaging) stopDamaging();
    if (SceneObject* root = mainObject())
        if (auto* body = root->get<Body>()) body->setType(BodyType::Kinematic);
    Enemy::Die(Impact, Blood, Stamp);
}

}  // namespace pb
