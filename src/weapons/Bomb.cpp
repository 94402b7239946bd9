/*
 * Drops bombs from the bus and, for the split bomb, breaks them up later. Each Fire variant goes
 * through drop, which spawns the projectile, names it, gives it the bus's velocity and blast
 * radius, and leaves it in curBomb for the caller to change further. ShootSplit then hands that
 * reference to the Splitting routine, which adds two children through splitFrom.
 */
#include "weapons/Bomb.h"

#include "bus/BusController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/render/Color.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/ImpactSpawner.h"

namespace pb {
namespace {

// Returns one of its arguments by reference, so both strings must outlive the result; the callers
// pass members.
const std::string& orDefault(const std::string& prefab, const std::string& fallback) {
    return prefab.empty() ? fallback : prefab;
}

}  // namespace

float Bomb::blastRadius() const {
    SceneObject* bus = Bus.get();
    BusController* controller = bus ? bus->get<BusController>() : nullptr;
    return controller ? controller->BlastRadius : 0;
}

Vec3 Bomb::launcherEuler() const {
    return {0, 0, transform().rotation2D()};
}

void Bomb::Fire(int alteration) {
    if (alteration == 0) Shoot();
    if (alteration == 1) ShootFire();
    if (alteration == 2) ShootSplit();
}

void Bomb::Shoot() {
    drop(bombPrefab);
}

void Bomb::drop(const std::string& prefab) {
    SceneObject* bus = Bus.get();
    if (!bus) return;
    // The offset is added along the world axes and does not turn with the bus; z is set to 0.
    Vec3 at{bus->transform().position().x + regulatePos.x,
            bus->transform().position().y + regulatePos.y, 0};
    SceneObject* bomb = engine().templates().spawn(prefab, at, launcherEuler());
    curBomb = bomb;
    if (!bomb) return;
    bomb->name = "BombOrdinary" + std::to_string(number);
    ++number;
    if (auto* body = bomb->get<Body>()) {
        if (auto* busBody = bus->get<Body>()) body->setVelocity(busBody->velocity());
        body->setMass(kBombMass);
    }
    if (auto* impact = bomb->get<ImpactSpawner>()) impact->explosionRadius = blastRadius();
}

void Bomb::ShootFire() {
    drop(orDefault(fireBombPrefab, bombPrefab));
    SceneObject* bomb = curBomb.get();
    if (!bomb) return;
    // ImpactSpawner picks sound and haptics by name, so replacing BombOrdinary gives this bomb the
    // fire explosion's sound.
    bomb->name = "BombFire";
    if (auto* sprite = bomb->get<SpriteRenderer>()) sprite->color = Color(0.5f, 0.5f, 0.5f, 1);
    if (SceneObject* first = bomb->child(0))
        if (auto* fuse = first->get<Particles>()) fuse->play();
}

void Bomb::ShootSplit() {
    drop(orDefault(splitBombPrefab, bombPrefab));
    if (curBomb) startRoutine(Splitting(curBomb));
}

Routine Bomb::Splitting(ObjectRef bomb) {
    co_await wait(kSplitAfter);
    // A bomb that has already gone off makes no children.
    SceneObject* b = bomb.get();
    if (!b || b->destroyPending()) co_return;
    Vec3 p = b->transform().position();
    if (!particleEffectAtSplitting.empty())
        engine().templates().spawn(particleEffectAtSplitting, {p.x, p.y - kEffectBelow, p.z});
    // The parent stays alive beside its two children, which makes the three bombs.
    splitFrom(*b, true);
    splitFrom(*b, false);
}

// Splits the last bomb dropped at once, without the wait.
void Bomb::ShootSplit(bool isRight) {
    if (SceneObject* parent = curBomb.get()) splitFrom(*parent, isRight);
}

void Bomb::splitFrom(SceneObject& parent, bool isRight) {
    Vec3 p = parent.transform().position();
    // With the parent at x 4, the right child starts at 4.3 with push 20 and the left at 3.7 with
    // push -20; both take the parent's velocity first.
    float side = isRight ? 1.f : -1.f;
    SceneObject* child =
        engine().templates().spawn(orDefault(splitChildPrefab, bombPrefab),
                                   {p.x + side * kChildSideOffset, p.y, 0}, launcherEuler());
    if (!child) return;
    child->name = "BombOrdinary SPLITTING";
    if (auto* body = child->get<Body>()) {
        if (auto* parentBody = parent.get<Body>()) body->setVelocity(parentBody->velocity());
        body->addForce({side * kChildPush, 0});
        body->setMass(Random::range(0.2f, 0.4f));
    }
    if (auto* impact = child->get<ImpactSpawner>()) impact->explosionRadius = blastRadius();
}

}  // namespace pb
