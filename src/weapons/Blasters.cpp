/*
 * Turns one Fire call into a timed burst of grenades. Fire picks a routine by alteration, the
 * routine hands burst a list of waits, and burst launches one grenade per entry through
 * ShootGrenade or ShootWildFireGrenade. Both go through thrown, which records the grenade in
 * curGrenade, where burst finds it again for the sideways push.
 */
#include "weapons/Blasters.h"

#include <vector>

#include "bus/BusController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "progression/BusMenu.h"
#include "services/AudioManager.h"
#include "weapons/ImpactSpawner.h"

namespace pb {
namespace {

constexpr float kPushMin = 2.5f, kPushMax = 5;

}  // namespace

float Blasters::GetX() {
    // The size is drawn first and the sign second, so a push has a strength of at least 2.5 to one
    // side and is never near zero.
    float x = Random::range(kPushMin, kPushMax);
    return Random::range(0, 2) == 0 ? -x : x;
}

// Looked up for each grenade, so a changed BlastRadius counts from the next shot on.
float Blasters::radius() const {
    SceneObject* bus = Bus.get();
    if (!bus) return 0;
    // The main menu's demo bus has no upgrades to read.
    if (bus->get<BusMenu>()) return kMenuRadius;
    BusController* controller = bus->get<BusController>();
    return controller ? controller->BlastRadius : 0;
}

void Blasters::Fire(int alteration) {
    if (alteration == 0) Shoot();
    if (alteration == 1) ShootMore();
    if (alteration == 2) ShootWildFire();
}

void Blasters::Shoot() {
    startRoutine(IShoot());
}
void Blasters::ShootMore() {
    startRoutine(IShootMore());
}
void Blasters::ShootWildFire() {
    startRoutine(IShootWILDFIRE());
}

Routine Blasters::IShoot() {
    return burst(false, {0.25f, 0.25f, 0.25f, 1.05f});
}
Routine Blasters::IShootMore() {
    return burst(false, {0.2f, 0.15f, 0.1f, 0.1f, 0.1f, 0.1f, 1.05f});
}
Routine Blasters::IShootWILDFIRE() {
    return burst(true, {0.38f, 0.38f, 1.05f});
}

// The list is taken by value because the coroutine outlives its caller's temporaries: a reference
// would dangle after the first wait.
Routine Blasters::burst(bool wild, std::vector<float> intervals) {
    co_await wait(kFirstAfter);
    // Each entry is the pause after a shot, so four entries make four grenades: with IShoot's list
    // they leave at 0.5, 0.75, 1 and 1.25 seconds, and the routine ends at 2.3.
    for (float interval : intervals) {
        if (wild)
            ShootWildFireGrenade();
        else
            ShootGrenade();
        if (SceneObject* g = curGrenade.get())
            if (auto* body = g->get<Body>()) body->addForce({GetX(), 0});
        co_await wait(interval);
    }
}

SceneObject* Blasters::thrown(const std::string& prefab, const char* name) {
    if (prefab.empty()) return nullptr;
    SceneObject* g = engine().templates().spawn(prefab, transform().position(),
                                                {0, 0, transform().rotation2D()});
    curGrenade = g;
    if (!g) return nullptr;
    g->name = name + std::to_string(number);
    ++number;
    if (auto* body = g->get<Body>()) {
        SceneObject* bus = Bus.get();
        // The grenade starts with the bus's velocity, so it moves along with the bus before burst
        // pushes it.
        if (Body* busBody = bus ? bus->get<Body>() : nullptr)
            body->setVelocity(busBody->velocity());
        body->setMass(kGrenadeMass);
    }
    return g;
}

void Blasters::ShootGrenade() {
    AudioManager::play("Whistle1");
    const std::string& prefab = Random::range(0, 2) == 0 ? grenadePrefab1 : grenadePrefab2;
    if (SceneObject* g = thrown(prefab, "GRENADE"))
        if (auto* impact = g->get<ImpactSpawner>()) impact->explosionRadius = radius();
}

void Blasters::ShootWildFireGrenade() {
    AudioManager::play("Whistle2");
    if (SceneObject* g = thrown(grenadePrefabGreen, "GRENWILD"))
        if (auto* impact = g->get<ImpactSpawner>()) {
            // The wild-fire grenade is a battle weapon: it takes the bus's
            // radius, as the design asks, even on the menu's bus.
            SceneObject* bus = Bus.get();
            BusController* c = bus ? bus->get<BusController>() : nullptr;
            impact->explosionRadius = c ? c->BlastRadius : radius();
        }
}

}  // namespace pb
