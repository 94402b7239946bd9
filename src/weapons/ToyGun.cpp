/*
 * Launches toys in pairs, one from each muzzle, a short wait after Fire. The three kinds of shot
 * share spawnAt, which creates the toy and hands it the bus's blast radius. Plain and giant shots
 * then go through CreateBomb for their motion, while homing shots skip it and hand the toy to
 * Aiming. A missing muzzle or template drops that gun's toy, and a missing component drops just
 * the step that needs it.
 */
#include "weapons/ToyGun.h"

#include "bus/BusController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "weapons/Aiming.h"
#include "weapons/ImpactSpawner.h"

namespace pb {
namespace {

// A thrown toy falls lighter than a bomb and leaves sideways, so the pair
// spreads over the street.
constexpr float kGravityMin = 0.5f, kGravityMax = 0.8f;
constexpr float kPushMin = 15, kPushMax = 25;

}  // namespace

float ToyGun::blastRadius() const {
    SceneObject* bus = Bus.get();
    BusController* controller = bus ? bus->get<BusController>() : nullptr;
    return controller ? controller->BlastRadius : 0;
}

void ToyGun::Fire(int alteration) {
    if (alteration == 0) Shoot();
    if (alteration == 1) ShootAiming();
    if (alteration == 2) ShootGiant();
}

void ToyGun::Shoot() {
    startRoutine(IShoot());
}
void ToyGun::ShootAiming() {
    startRoutine(IShootAiming());
}
void ToyGun::ShootGiant() {
    startRoutine(IShootGiant());
}

Routine ToyGun::IShoot() {
    co_await wait(kShotDelay);
    CreateBomb(true);
    CreateBomb(false);
}

Routine ToyGun::IShootAiming() {
    co_await wait(kShotDelay);
    CreateBombAiming(true);
    CreateBombAiming(false);
}

Routine ToyGun::IShootGiant() {
    co_await wait(kShotDelay);
    CreateBombGiant(true);
    CreateBombGiant(false);
}

SceneObject* ToyGun::spawnAt(bool first) {
    SceneObject* muzzle = (first ? point1 : point2).get();
    const std::string& prefab = first ? Bomb1 : Bomb2;
    if (!muzzle || prefab.empty()) return nullptr;
    SceneObject* toy = engine().templates().spawn(prefab, muzzle->transform().position(),
                                                  {0, 0, muzzle->transform().rotation2D()});
    // Overwritten by each spawn, so after a pair it refers to the second gun's toy.
    curBomb = toy;
    if (toy)
        if (auto* impact = toy->get<ImpactSpawner>()) impact->explosionRadius = blastRadius();
    return toy;
}

SceneObject* ToyGun::CreateBomb(bool first) {
    SceneObject* toy = spawnAt(first);
    if (!toy) return nullptr;
    if (auto* body = toy->get<Body>()) {
        // The toy takes over the bus's velocity first, so the sideways push below adds to the
        // bus's own motion.
        SceneObject* bus = Bus.get();
        if (Body* busBody = bus ? bus->get<Body>() : nullptr)
            body->setVelocity(busBody->velocity());
        body->setGravityScale(Random::range(kGravityMin, kGravityMax));
        // The first gun pushes toward negative x, between -25 and -15, and the second toward
        // positive x, between 15 and 25.
        float push =
            first ? Random::range(-kPushMax, -kPushMin) : Random::range(kPushMin, kPushMax);
        body->addForce({push, 0});
    }
    return toy;
}

SceneObject* ToyGun::CreateBombGiant(bool first) {
    SceneObject* toy = CreateBomb(first);
    // Set after the launch, so a giant leaves like a plain toy and differs only in this flag.
    if (toy)
        if (auto* impact = toy->get<ImpactSpawner>()) impact->toDelay = true;
    return toy;
}

SceneObject* ToyGun::CreateBombAiming(bool isRight) {
    SceneObject* toy = spawnAt(isRight);
    if (!toy) return nullptr;
    if (auto* aiming = toy->get<Aiming>()) aiming->Aim();
    return toy;
}

}  // namespace pb
