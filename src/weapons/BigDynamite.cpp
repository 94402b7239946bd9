/*
 * Spawns five little TNTs around a blast point, each with its own upward push, and hands them the
 * bus's blast radius. ImpactSpawner calls it through ILittleTntThrower when the big dynamite goes
 * off near the ground.
 */
#include "weapons/BigDynamite.h"

#include "bus/BusController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Body.h"
#include "weapons/ImpactSpawner.h"

namespace pb {

void BigDynamite::Throw3LittleTnts(Vec3 p) {
    Log::info("throw 5 tnts!");
    if (littleDynamitePrefab.empty()) return;
    struct Throw {
        Vec2 at, force;
    };
    // The outermost pair gets the stronger push: with p at (4, 0) the last one starts at (4.3,
    // 0.7) with force (10, 60).
    const Throw throws[] = {
        {{p.x - 0.2f, p.y + 0.7f}, {-5, 50}}, {{p.x, p.y + 0.5f}, {0, 50}},
        {{p.x + 0.2f, p.y + 0.7f}, {5, 50}},  {{p.x - 0.3f, p.y + 0.7f}, {-10, 60}},
        {{p.x + 0.3f, p.y + 0.7f}, {10, 60}},
    };
    // Stays 0 when no object tagged BUS carries a BusController.
    float radius = 0;
    if (SceneObject* bus = scene().findWithTag("BUS"))
        if (auto* controller = bus->get<BusController>()) radius = controller->BlastRadius;
    for (const Throw& t : throws) {
        SceneObject* tnt = engine().templates().spawn(littleDynamitePrefab, {t.at, 0},
                                                      {0, 0, transform().rotation2D()});
        if (!tnt) continue;
        tnt->name = "DYNLITTLE FROM BIIIG IMPACT";
        if (auto* body = tnt->get<Body>()) {
            body->setMass(kLittleMass);
            body->addForce(t.force);
        }
        if (auto* impact = tnt->get<ImpactSpawner>()) impact->explosionRadius = radius;
    }
}

}  // namespace pb
