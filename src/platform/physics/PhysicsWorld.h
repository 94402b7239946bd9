#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/physics/DebugSegment.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RayHit.h"

namespace pb {

namespace detail {
enum class Fault : uint8_t;
enum class Bad : uint8_t;
}  // namespace detail

class Body;
class Collider;
class Engine;
class Hinge;

// The 2D physics of the game, one per engine:
//   engine.addSystem(std::make_unique<pb::PhysicsWorld>());
// Every physics step it moves kinematic and static bodies to their objects,
// simulates, writes dynamic poses back to their objects and then calls the
// contact hooks of the components on the objects involved (the collider's
// object, and its body's object when that is another one). Triggers report
// between any two colliders whose layers meet, whatever the body types.
// Stay comes every step while touching, the first step included.
class PhysicsWorld : public EngineSystem {
  public:
    enum class Triggers { Include, Ignore };
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;

    // The world of an engine, or nullptr.
    static PhysicsWorld* find(Engine& engine);
    // The world of the live engine, or nullptr.
    static PhysicsWorld* current();

    const PhysicsSettings& settings() const;
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    Layers& layers();
    const Layers& layers() const;

    // Area queries, in the order the broad phase finds them (repeatable).
    std::vector<Collider*> overlapCircle(Vec2 center, float radius,
                                         LayerMask mask = LayerMask::all(),
                                         Triggers triggers = Triggers::Include) const;
    std::vector<Collider*> overlapBox(Vec2 center, Vec2 size, float angleDegrees = 0,
                                      LayerMask mask = LayerMask::all(),
                                      Triggers triggers = Triggers::Include) const;
    std::vector<Collider*> overlapPoint(Vec2 point, LayerMask mask = LayerMask::all(),
                                        Triggers triggers = Triggers::Include) const;
    // Every collider along the ray, nearest first.
    std::vector<RayHit> raycastAll(Vec2 origin, Vec2 direction, float maxDistance = kUnlimited,
                                   LayerMask mask = LayerMask::all(),
                                   Triggers triggers = Triggers::Include) const;

    // The picture behind --physics-debug: collider outlines and joints.
    bool debugDraw() const;
    void setDebugDraw(bool on);
    std::vector<DebugSegment> debugSegments() const;

    size_t bodyCount() const;
    size_t colliderCount() const;
    // Pairs of colliders touching now (solid and trigger).
    size_t touchingPairs() const;

    void physicsStep(Engine& engine, float dt) override;
    void layerChanged(SceneObject& object) override;

  private:
    friend class Body;
    friend class Collider;
    friend class BoxCollider;
    friend class CircleCollider;
    friend class Hinge;
    struct Impl;

    // A number physics cannot take: the caller keeps its last good value, and
    // the world (the live engine's, while the caller has none) says so in one
    // error line per kind of fault, and again only after a quiet spell.
    static void refuse(const PhysicsWorld* world, detail::Fault kind, const SceneObject* object,
                       detail::Bad bad);

    void addBody(Body& b);
    void removeBody(Body& b);
    void forgetBody(Body& b);
    void applyMass(Body& b);
    void rebuildFreeze(Body& b);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void reshapeCollider(Collider& c);
    void remakeCollider(Collider& c);
    void addHinge(Hinge& h);
    void removeHinge(Hinge& h);
    uint32_t takeColliderId();

    std::unique_ptr<Impl> impl_;
};

}  // namespace pb
