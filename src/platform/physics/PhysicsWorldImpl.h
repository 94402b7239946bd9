#pragma once

// Private to the physics folder: the inside of PhysicsWorld, shared by the
// files that make it up (PhysicsWorld.cpp and the PhysicsWorld*.cpp beside it:
// bodies and sync, contacts, the trigger pass, queries, joints, debug).
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Hinge.h"
#include "platform/physics/Native.h"
#include "platform/physics/PhysicsFaults.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb::detail {

inline bool colliderGone(const Collider& c) {
    return c.destroyed() || objectGone(c.object());
}

inline Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The layer rides in the fixture's category bits (the simulation's own
// category filtering is not used), so filtering reads no scene objects.
inline uint16_t layerBits(int layer) {
    return layer >= 0 && layer < Layers::kCount ? static_cast<uint16_t>(layer) : 0xFFFF;
}
inline int layerOf(const b2Fixture* f) {
    return f->GetFilterData().categoryBits;
}

// Joint user data: a Hinge, or a body's own freeze joint tagged with the low bit.
inline uintptr_t freezeTag(Body* b) {
    return reinterpret_cast<uintptr_t>(b) | 1u;
}
inline bool isFreezeTag(uintptr_t p) {
    return (p & 1u) != 0;
}

inline Bad check(const Pose& pose) {
    return worse(check(pose.p), check(pose.angle));
}
inline Bad check(const Affine2& m) {
    return worse(worse(check(Vec2{m.a, m.b}), check(Vec2{m.c, m.d})), check(m.t));
}

inline Body* resolveBody(const Collider& c) {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (Body* b = o->get<Body>()) return b;
    return nullptr;
}

inline Body* resolveBody(const Hinge& h) {
    for (const SceneObject* o = &h.object(); o; o = o->parent())
        if (Body* b = o->get<Body>()) return b;
    return nullptr;
}

}  // namespace pb::detail

namespace pb {

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    // Two colliders touching, keyed by their ids (smaller first).
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        b2Contact* contact = nullptr;  // the simulation's own contact, if it made one
        bool contactAIsA = true;       // the contact's fixture A belongs to `a`
        bool trigger = false;
        bool manual = false;        // found by our own overlap pass (two non-dynamic bodies)
        bool orphan = false;        // its contact went outside a step; confirmed next step
        uint32_t seen = 0;          // pass stamp of the overlap pass
        bool beginPending = false;  // its Begin is queued, not yet heard
        bool dead = false;          // ended while the Stay pass runs; erased after it
        int pointCount = 0;
        Vec2 points[2];
        Vec2 normalAB;  // from a towards b
        Vec2 relVelA;   // a's velocity minus b's, at first touch
    };
    using PairMap = std::unordered_map<uint64_t, Pair>;
    // What the simulation reported inside a step; acted on after it.
    struct Record {
        bool begin = false;
        b2Contact* contact = nullptr;
        Pair pair;
    };
    enum class Kind { Begin, Stay, End };
    struct Event {
        Kind kind;
        uint64_t key = 0;
        bool cancelled = false;
        Handle<Collider> a, b;
        uint32_t serialA = 0, serialB = 0;
        ObjectRef bodyObjectA, bodyObjectB;  // set when the body sits on another object
        bool trigger = false;
        int pointCount = 0;
        Vec2 points[2];
        Vec2 normalAB;
        Vec2 relVelA;
    };

    explicit Impl(const PhysicsSettings& s);

    PhysicsWorld* owner = nullptr;  // which world refused numbers are reported to

    PhysicsSettings settings;
    b2World world;
    b2Body* ground = nullptr;
    Layers layers;
    uint32_t layersSeen = 0;
    std::vector<Body*> bodies;  // parents before children, for writing poses back
    bool bodiesUnsorted = false;
    std::vector<Collider*> colliders;
    std::vector<Collider*> sweepList;  // colliders on kinematic and static bodies
    std::vector<Hinge*> pendingHinges;
    PairMap pairs;
    std::vector<Record> records;
    std::vector<Event> events;
    std::vector<Collider*> rebind;
    std::vector<uint64_t> deadKeys;
    bool dispatching = false;
    bool sweeping = false;  // the Stay pass walks the pairs: none are erased meanwhile
    bool stepping = false;
    bool debug = false;
    uint32_t pass = 0;
    uint64_t stepCount = 0;
    uint32_t lastColliderId = 0;
    // Refused numbers, by kind: when the last line was written, and how many
    // went unsaid since.
    struct FaultLine {
        bool said = false;
        double at = 0;
        int quiet = 0;
    };
    std::array<FaultLine, static_cast<size_t>(detail::Fault::Count)> faults{};

    static uint64_t key(const Collider* x, const Collider* y) {
        uint32_t i = x->id_, j = y->id_;
        if (i > j) std::swap(i, j);
        return (static_cast<uint64_t>(i) << 32) | j;
    }

    // PhysicsWorld.cpp: one step, in order.
    void step(float dt);

    // PhysicsWorldContacts.cpp: the simulation's callbacks (record only),
    // then delivery to the hooks after the step.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    static void describe(b2Contact* c, Pair& p, bool geometry);
    void BeginContact(b2Contact* c) override;
    void EndContact(b2Contact* c) override;
    static ObjectRef bodyObjectOf(const Collider& c);
    Event eventOf(Kind kind, const Pair& p) const;
    static bool live(const Collider* c, uint32_t serial);
    static void callHooks(SceneObject& obj, Kind kind, bool trigger, Collider& other,
                          const Collision& col);
    static void callStay(SceneObject& obj, bool trigger, Collider& other, const Collision& col,
                         const Component* skipA, const Component* skipB);
    static void deliverSide(const Event& e, Collider& self, Collider& other, bool selfIsA,
                            const ObjectRef& bodyObject);
    void queueBegin(Pair& p);
    PairMap::iterator endPair(PairMap::iterator it);
    void deliver(const Event& e);
    void flush();
    void endPairsOf(const Collider& c);
    void processRecords();
    void contactsAfterStep();
    static void stayGeometry(const Pair& p, Collision& col);
    static void stayTo(const Pair& p, bool toA, Collision& col);

    // PhysicsWorldTriggers.cpp: trigger overlaps the simulation does not pair.
    void overlapPass();
    void overlapCandidate(Collider* c, Collider* o);

    // PhysicsWorldBodies.cpp: bodies, colliders and the sync with the transforms.
    void sortBodies();
    void applyMass(Body& b);
    void addBody(Body& b);
    void removeBody(Body& b);
    void forgetBody(Body& b);
    void attachCollider(Collider& c);
    void detachCollider(Collider& c, bool flushNow = true);
    void rewriteShape(Collider& c);
    detail::Pose framePose(const Collider& c) const;
    void reshapeCollider(Collider& c);
    static void readFrame(Body& b, const detail::Pose& pose);
    void syncBody(Body& b, float dt);
    static bool shapeKey(const Collider& c, std::array<float, 13>& k);
    void syncCollider(Collider& c);
    void preSync(float dt);
    void postSync();

    // PhysicsWorldJoints.cpp: hinges and the joints that freeze bodies.
    void SayGoodbye(b2Joint* j) override;
    void SayGoodbye(b2Fixture*) override {}
    void rebuildFreeze(Body& b);
    void detachJoint(b2Joint* j);
    void addPending(Hinge* h);
    bool makeHinge(Hinge& h);
    void retryHinges();

    // PhysicsWorldQueries.cpp
    struct ShapeQuery;
    struct PointQuery;
    struct RayQuery;
    static bool accepted(const Collider& c, LayerMask mask, Triggers triggers);
    std::vector<Collider*> overlapShape(const b2Shape& shape, LayerMask mask,
                                        Triggers triggers) const;
    std::vector<Collider*> overlapPoint(Vec2 p, LayerMask mask, Triggers triggers) const;
    std::vector<RayHit> raycastAll(Vec2 origin, Vec2 direction, float maxDistance, LayerMask mask,
                                   Triggers triggers) const;

    // PhysicsWorldDebug.cpp
    std::vector<DebugSegment> debugSegments() const;
};

}  // namespace pb
