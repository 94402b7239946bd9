/*
 * Turns a projectile's collision into an explosion. Collision filters contacts by cooldown, layer
 * and speed, then either explodes at once or hands over to DelayExplosion, which reacts to what is
 * nearby or starts a routine that lets the projectile grow first. Explode does the damage: sound
 * and haptics, blood, kills, then ground effects if the ground is near. The visual effect and the
 * onImpact listeners are raised separately by the callers, and the kill count is shared through
 * BusController's static fields.
 */
#include "weapons/ImpactSpawner.h"

#include <algorithm>

#include "bus/BusController.h"
#include "enemies/BloodPart.h"
#include "enemies/IDieable.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"
#include "weapons/GroundLine.h"
#include "weapons/ILittleTntThrower.h"

namespace pb {
namespace {

// Blood reaches a little further than death does.
constexpr float kBloodReach = 0.3f;
// How close the ground must be for a follow-up effect.
constexpr float kGroundReach = 0.2f;
// The sideways push on remains already dead, either way.
constexpr float kThrowMinX = 2500, kThrowMaxX = 3500;
// The radius a delayed projectile gains while it grows, and how long it grows.
constexpr float kGrownRadius = 2;
constexpr float kGrowSeconds = 2;

}  // namespace

bool ImpactSpawner::nameHas(const char* part) const {
    return object().name.find(part) != std::string::npos;
}

void ImpactSpawner::onFrame() {
    cooldown -= engine().clock().deltaTime();
}

void ImpactSpawner::onPhysicsStep() {
    // Moves the transform directly, because IDelayExplosion freezes the body's own motion.
    if (rising_) transform().translateWorld({0, kRiseSpeed * engine().clock().deltaTime(), 0});
}

void ImpactSpawner::onCollisionBegin(const pb::Collision& collision) {
    Collision(collision);
}

void ImpactSpawner::Collision(const pb::Collision& collision) {
    // An empty explosionTemplate turns off the whole impact, damage included, not just the
    // picture.
    if (cooldown > 0 || explosionTemplate.empty() || !collision.other) return;
    if (!mask.contains(collision.otherObject().layer())) return;
    auto contacts = collision.contacts();
    // Goes from the last contact to the first; testing i before the decrement lets the unsigned
    // index stop at 0 and skips an empty list.
    for (size_t i = contacts.size(); i-- > 0;) {
        if (collision.relativeVelocity.length() < threshold) continue;
        // Shifts the point against the contact normal: contact (2, 0) with normal (0, 1) and
        // offset 0.1 gives (2, -0.1).
        Vec2 point = contacts[i].point - contacts[i].normal * offset;
        if (!startedDelayAnimation) {
            if (!toDelay) {
                Explode({point, 0});
                spawnExplosion(point);
                raiseImpact();
            } else {
                DelayExplosion(point);
            }
        }
        cooldown = delay;
        // With a positive delay one contact is enough for this collision; with 0 the loop goes on
        // and handles the remaining contacts too.
        if (delay > 0) return;
    }
}

// The kill step must come before the multi-kill test, because it sets the count being tested.
void ImpactSpawner::Explode(Vec3 place) {
    soundAndHaptic();
    releaseBlood(place.xy());
    kill(place.xy());
    // Three kills raise the best count to 3 if it was lower; a single kill is set back to 0.
    if (BusController::currentMultiKillCount >= 2) {
        // The multi-kill banner of the local achievements is raised here once
        // they exist; the battle's best count is kept for the results.
        BusController::MaxMultiKillCount =
            std::max(BusController::MaxMultiKillCount, BusController::currentMultiKillCount);
    } else {
        BusController::currentMultiKillCount = 0;
    }
    if (GroundLine::isNear(place.xy(), kGroundReach)) followUps(place);
}

void ImpactSpawner::soundAndHaptic() {
    struct Kind {
        const char* name;
        const char* sound;
        Haptics::Impact haptic;
    };
    // First match wins: "BombOrdinary SPLITTING" is a bomb, "GRENWILD" is not
    // a "GRENADE".
    static constexpr Kind kKinds[] = {
        {"BombOrdinary", "Explosion11", Haptics::Impact::Medium},
        {"BigDynamite", "Explosion11", Haptics::Impact::Medium},
        {"BombFire", "FireExplosion", Haptics::Impact::Medium},
        {"ToyGun", "Explosion4", Haptics::Impact::Medium},
        {"DYNAMITE", "Explosion3", Haptics::Impact::Medium},
        {"DYNLITTLE", nullptr, Haptics::Impact::Light},
        {"GRENADE", "Explosion5", Haptics::Impact::Light},
        {"GRENWILD", "Explosion2", Haptics::Impact::Light},
    };
    // The search is for a substring, so numbered names such as DYNAMITE7 match; a name without an
    // entry gives neither sound nor haptic.
    for (const Kind& k : kKinds) {
        if (!nameHas(k.name)) continue;
        if (k.sound) {
            AudioManager::play(k.sound);
            Haptics::impact(k.haptic);
        } else {
            // Little TNTs pop in two voices; the hand feels them first.
            Haptics::impact(k.haptic);
            AudioManager::play("Explosion" + std::to_string(Random::range(6, 8)));
        }
        return;
    }
}

void ImpactSpawner::releaseBlood(Vec2 place) {
    PhysicsWorld* world = PhysicsWorld::find(engine());
    if (!world) return;
    for (Collider* c : world->overlapCircle(place, explosionRadius + kBloodReach))
        if (auto* blood = c->object().get<BloodPart>()) blood->Release();
}

void ImpactSpawner::kill(Vec2 place) {
    // A reference to the shared count, so Explode sees the reset and each kill; it is cleared
    // before the world check so that an old count cannot linger.
    int& count = BusController::currentMultiKillCount;
    count = 0;
    PhysicsWorld* world = PhysicsWorld::find(engine());
    if (!world) return;
    for (Collider* c : world->overlapCircle(place, explosionRadius)) {
        SceneObject& hit = c->object();
        // Testing IsDead before counting keeps an enemy with several colliders in reach from being
        // counted again once Die has marked it dead.
        if (auto* dieable = hit.get<IDieable>(); dieable && !dieable->IsDead() && !c->isTrigger()) {
            ++count;
            dieable->Die(false, false, false);
        }
        // A torso: its enemy's logic object is the first child of the
        // torso's grandparent (the enemy's root).
        if (hit.name.find("Body") == std::string::npos) continue;
        SceneObject* root = hit.parent() ? hit.parent()->parent() : nullptr;
        SceneObject* logic = root ? root->child(0) : nullptr;
        IDieable* enemy = logic ? logic->get<IDieable>() : nullptr;
        if (!enemy) continue;
        if (!enemy->IsDead()) {
            ++count;
            enemy->Die(true, false, false);
            continue;
        }
        // Remains of an enemy already dead are thrown instead: 2500 to 3500 sideways, to either
        // side, plus explosionForceY.
        if (Body* body = c->attachedBody()) {
            float x = Random::range(kThrowMinX, kThrowMaxX);
            if (Random::range(0, 2) == 0) x = -x;
            body->addForce({x, explosionForceY});
        }
        Log::info("IMPACT FROM SPAWNER!");
    }
}

void ImpactSpawner::followUps(Vec3 place) {
    int model = keys::currentModel.get();
    if (keys::currentAlteration(0).get() == 1 && model == 0) layFire(place);
    // The stick carries just the flag; the launcher found through the bus does the throwing.
    if (keys::currentAlteration(3).get() == 1 && model == 3 && ToThrowTnts)
        if (SceneObject* bus = scene().findWithTag("BUS"))
            if (auto* controller = bus->get<BusController>())
                if (SceneObject* launcher = controller->dynamiteManager.get())
                    if (auto* thrower = launcher->get<ILittleTntThrower>())
                        thrower->Throw3LittleTnts(place);
    if (nameHas("BigDynamite"))
        if (auto* thrower = object().get<ILittleTntThrower>()) thrower->Throw3LittleTnts(place);
    // GRENWILD passes this test and lays fire, while an ordinary GRENADE3 does not.
    if (keys::currentAlteration(4).get() == 2 && model == 4 && object().name != "MORTIRA GRENADE" &&
        !nameHas("GRENADE"))
        layFire(place);
}

void ImpactSpawner::layFire(Vec3 place) {
    if (fireParticle.empty()) return;
    // The patch keeps the rotation its template gives it.
    if (SceneObject* fire = engine().templates().spawnAsBuilt(fireParticle))
        fire->transform().setPosition(place);
}

void ImpactSpawner::spawnExplosion(Vec2 point) {
    if (!explosionTemplate.empty()) engine().templates().spawn(explosionTemplate, {point, 0});
}

void ImpactSpawner::raiseImpact() {
    // A listener may remove the projectile; the copy keeps the loop safe.
    auto listeners = onImpact;
    for (auto& listener : listeners)
        if (listener) listener(*this);
}

// The first match in overlap order decides. These early exits do not call Explode, so they release
// no blood and leave the multi-kill count alone; the projectile starts growing when nothing
// matches.
void ImpactSpawner::DelayExplosion(Vec2 point) {
    if (PhysicsWorld* world = PhysicsWorld::find(engine())) {
        for (Collider* c : world->overlapCircle(point, explosionRadius)) {
            SceneObject& hit = c->object();
            if (auto* dieable = hit.get<IDieable>(); dieable && !dieable->IsDead()) {
                dieable->Die(true, true, false);
                spawnExplosion(point);
                raiseImpact();
                Log::info("ENEMY collision");
                return;
            }
            if (hit.layer() == 15) {
                spawnExplosion(point);
                raiseImpact();
                Log::info("something else collision");
                return;
            }
        }
    }
    startRoutine(IDelayExplosion(point));
}

Routine ImpactSpawner::IDelayExplosion(Vec2 point) {
    Log::info("todelay");
    // From here on Collision no longer explodes the projectile; new contacts during the growth
    // just renew the cooldown.
    startedDelayAnimation = true;
    toDelay = false;
    const char* growing = nameHas("BlueBird") ? "BlueBirdIsGrowing" : "ChickenIsGrowing";
    if (auto* animator = object().get<Animator>()) {
        animator->play(growing);
    } else if (auto* clips = object().get<ClipPlayer>()) {
        clips->stop();
        clips->play(growing);
    }
    // With the collider off and the body frozen, physics no longer moves the projectile, and
    // onPhysicsStep can lift it undisturbed.
    if (auto* box = object().get<BoxCollider>()) box->setEnabled(false);
    if (auto* body = object().get<Body>()) body->setConstraints(Body::FreezeAll);
    rising_ = true;
    co_await wait(kGrowSeconds);
    // Must precede Explode, which reads the radius: 1.5 becomes 3.5 for kills and 3.8 for blood.
    explosionRadius += kGrownRadius;
    Explode(transform().position());
    spawnExplosion(point);
    raiseImpact();
}

}  // namespace pb
