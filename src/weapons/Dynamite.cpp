/*
 * Launches dynamite sticks and makes the little TNTs that come out of them. Every Fire variant
 * starts with Shoot, which leaves the new stick in curDynamite; the variants may then flag it for
 * a ground throw or start a routine that splits it in the air. Both ways end in little, which
 * spawns a single TNT. The ground throw comes back from ImpactSpawner through Throw3LittleTnts.
 */
#include "weapons/Dynamite.h"

#include "bus/BusController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Body.h"
#include "weapons/ImpactSpawner.h"

namespace pb {
namespace {

constexpr float kEffectBelow = 0.5f;
constexpr float kCraterRise = 0.5f;

}  // namespace

float Dynamite::blastRadius() const {
    SceneObject* bus = Bus.get();
    BusController* controller = bus ? bus->get<BusController>() : nullptr;
    return controller ? controller->BlastRadius : 0;
}

void Dynamite::Fire(int alteration) {
    if (alteration == 0) Shoot();
    if (alteration == 1) ShootWithLittleTntsAtTheBottom();
    if (alteration == 2) ShootSplit();
}

void Dynamite::Shoot() {
    SceneObject* bus = Bus.get();
    if (!bus || dynamitePrefab.empty()) return;
    Vec3 busAt = bus->transform().position();
    SceneObject* stick = engine().templates().spawn(
        dynamitePrefab, {busAt.x + regulatePos.x, busAt.y + regulatePos.y, 0},
        {0, 0, transform().rotation2D()});
    curDynamite = stick;
    if (!stick) return;
    // The DYNAMITE prefix selects the explosion sound in ImpactSpawner.
    stick->name = "DYNAMITE" + std::to_string(number);
    ++number;
    if (auto* body = stick->get<Body>()) {
        if (auto* busBody = bus->get<Body>()) body->setVelocity(busBody->velocity());
        body->setMass(kStickMass);
    }
    if (auto* impact = stick->get<ImpactSpawner>()) impact->explosionRadius = blastRadius();
}

void Dynamite::ShootWithLittleTntsAtTheBottom() {
    Shoot();
    // Nothing is thrown yet: ImpactSpawner reads ToThrowTnts when the stick explodes near the
    // ground and calls Throw3LittleTnts then.
    if (SceneObject* stick = curDynamite.get())
        if (auto* impact = stick->get<ImpactSpawner>()) impact->ToThrowTnts = true;
}

void Dynamite::ShootSplit() {
    Shoot();
    if (curDynamite) startRoutine(Splitting(curDynamite));
}

Routine Dynamite::Splitting(ObjectRef stick) {
    co_await wait(kSplitAfter);
    // A stick that has already gone off leaves nothing to split; each
    // routine splits its own stick, not whichever was dropped last.
    SceneObject* s = stick.get();
    if (!s || s->destroyPending()) co_return;
    split(*s);
}

void Dynamite::ShootSplit5() {
    if (SceneObject* s = curDynamite.get()) split(*s);
}

void Dynamite::split(SceneObject& stick) {
    Vec3 p = stick.transform().position();
    if (!particleEffectAtSplitting.empty())
        engine().templates().spawn(particleEffectAtSplitting, {p.x, p.y - kEffectBelow, p.z});
    struct Fan {
        float dx, push;
    };
    // With the stick at x 2, the first TNT starts at 1.9 with push -7 and the last at 2.3 with
    // push 7.
    static constexpr Fan kFan[] = {{-0.1f, -7}, {0, -3.5f}, {0.1f, 0}, {0.2f, 3.5f}, {0.3f, 7}};
    // Points into the stick, so the stick may be destroyed only after the last TNT has copied its
    // velocity.
    const Body* carrying = stick.get<Body>();
    for (const Fan& f : kFan)
        little({p.x + f.dx, p.y}, "DYNLITTLE SPLITTING (5)", {f.push, 0}, carrying);
    scene().destroy(&stick);
}

void Dynamite::Throw3LittleTnts(Vec3 p) {
    Log::info("throw 3 tnts!");
    struct Throw {
        float dx, push;
    };
    // With p at (2, 0), all three start at height 0.5 with upward force 30, and the outer two are
    // pushed apart by -5 and 5.
    static constexpr Throw kThrows[] = {{-0.1f, -5}, {0, 0}, {0.1f, 5}};
    for (const Throw& t : kThrows)
        little({p.x + t.dx, p.y + kCraterRise}, "DYNLITTLE FROM IMPACT", {t.push, 30}, nullptr);
}

// A null carrying means no inherited motion: the air split passes the stick's body, the crater
// throw passes nullptr.
SceneObject* Dynamite::little(Vec2 at, const char* name, Vec2 force, const Body* carrying) {
    if (littleDynamitePrefab.empty()) return nullptr;
    SceneObject* tnt =
        engine().templates().spawn(littleDynamitePrefab, {at, 0}, {0, 0, transform().rotation2D()});
    if (!tnt) return nullptr;
    tnt->name = name;
    if (auto* body = tnt->get<Body>()) {
        if (carrying) body->setVelocity(carrying->velocity());
        body->setMass(kLittleMass);
        body->addForce(force);
    }
    if (auto* impact = tnt->get<ImpactSpawner>()) impact->explosionRadius = blastRadius();
    return tnt;
}

}  // namespace pb
