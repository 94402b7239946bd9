/*
 * Finds the ground by object name through the current physics world; without one it falls back to
 * the given height or to false.
 */
#include "weapons/GroundLine.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {
namespace {

constexpr float kRayStartAbove = 3;
constexpr float kSinkBelowHit = 0.1f;

}  // namespace

bool GroundLine::isGroundLine(const SceneObject& object) {
    // The match is case-sensitive: GroundlineBody counts, a name with Line alone does not.
    return object.name.find("line") != std::string::npos;
}

float GroundLine::heightUnder(Vec2 point) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return point.y;
    // Starting 3 above still finds ground that lies higher than the point; a hit at 1 gives 0.9.
    for (const RayHit& hit : world->raycastAll({point.x, point.y + kRayStartAbove}, {0, -1}))
        if (hit.collider && isGroundLine(hit.collider->object()))
            return hit.point.y - kSinkBelowHit;
    return point.y;
}

bool GroundLine::isNear(Vec2 place, float radius) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return false;
    for (Collider* c : world->overlapCircle(place, radius))
        if (isGroundLine(c->object())) return true;
    return false;
}

}  // namespace pb
