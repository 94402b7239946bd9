#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Hinge.h"
#include "platform/physics/Native.h"

namespace pb {

using namespace detail;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool colliderGone(const Collider& c) {
    return c.destroyed() || objectGone(c.object());
}

Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The layer rides in the fixture's category bits (the simulation's own
// category filtering is not used), so filtering reads no scene objects.
uint16_t layerBits(int layer) {
    return layer >= 0 && layer < Layers::kCount ? static_cast<uint16_t>(layer) : 0xFFFF;
}
int layerOf(const b2Fixture* f) {
    return f->GetFilterData().categoryBits;
}

Body* bodyAbove(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (Body* b = p->get<Body>()) return b;
    return nullptr;
}

// Turns, mirrors and scales evenly: rotating something under it keeps the
// shape of its frame.
bool rigidFrame(const SceneObject* o) {
    if (!o) return true;
    Affine2 m = o->transform().world2D();
    const float e = 1e-5f * (std::abs(m.a) + std::abs(m.b) + std::abs(m.c) + std::abs(m.d));
    bool turn = std::abs(m.a - m.d) <= e && std::abs(m.b + m.c) <= e;
    bool mirror = std::abs(m.a + m.d) <= e && std::abs(m.b - m.c) <= e;
    return turn || mirror;
}

int depthOf(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

float wrapAngle(float a) {
    a = std::fmod(a + kPi, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    return a - kPi;
}

// Joint user data: a Hinge, or a body's own freeze joint tagged with the low bit.
uintptr_t freezeTag(Body* b) {
    return reinterpret_cast<uintptr_t>(b) | 1u;
}
bool isFreezeTag(uintptr_t p) {
    return (p & 1u) != 0;
}

Body* resolveBody(const Collider& c) {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (Body* b = o->get<Body>()) return b;
    return nullptr;
}

Body* resolveBody(const Hinge& h) {
    for (const SceneObject* o = &h.object(); o; o = o->parent())
        if (Body* b = o->get<Body>()) return b;
    return nullptr;
}

b2BodyType effectiveType(const Body& b) {
    switch (b.type()) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    // A dynamic body frozen in every way is held exactly: as a body that only
    // code moves.
    return (b.constraints() & Body::FreezeAll) == Body::FreezeAll ? b2_kinematicBody
                                                                  : b2_dynamicBody;
}

// Writes an outline into a polygon or circle shape. Degenerate boxes (a zero
// scale in an animation) become a tiny box rather than the simulation's
// fallback of a unit box.
void writeShape(const Collider::Outline& o, b2Shape* shape) {
    if (o.circle) {
        auto* c = static_cast<b2CircleShape*>(shape);
        c->m_p = toB2(o.center);
        c->m_radius = std::max(o.radius, 0.001f);
        return;
    }
    auto* p = static_cast<b2PolygonShape*>(shape);
    b2Vec2 pts[4];
    float area = 0;
    for (int i = 0; i < o.count; ++i) {
        pts[i] = toB2(o.points[i]);
        Vec2 a = o.points[i], b = o.points[(i + 1) % o.count];
        area += cross(a, b);
    }
    // A rectangle that is only scaled or mirrored into the body's frame: the
    // exact box, with its centre exactly where it is.
    Vec2 e1 = o.points[1] - o.points[0], e2 = o.points[3] - o.points[0];
    if (o.count == 4 && e1.y == 0 && e2.x == 0 && std::abs(area) >= 1e-4f) {
        Vec2 c = (o.points[0] + o.points[2]) * 0.5f;
        p->SetAsBox(std::abs(e1.x) * 0.5f, std::abs(e2.y) * 0.5f, toB2(c), 0);
        return;
    }
    if (std::abs(area) < 1e-4f) {
        Vec2 c{};
        for (int i = 0; i < o.count; ++i)
            c += o.points[i];
        c = c * (1.f / static_cast<float>(o.count));
        p->SetAsBox(0.005f, 0.005f, toB2(c), 0);
        return;
    }
    p->Set(pts, o.count);
}

// A rectangle whose sides run along the world axes: its bounding box is its shape.
bool isUprightBox(const b2Fixture* f, const b2Body* b) {
    if (f->GetType() != b2Shape::e_polygon) return false;
    const b2Rot& q = b->GetTransform().q;
    if (std::abs(q.s) > 1e-6f && std::abs(q.c) > 1e-6f) return false;
    auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
    if (p->m_count != 4) return false;
    for (int i = 0; i < 4; ++i) {
        const b2Vec2& n = p->m_normals[i];
        if (std::abs(n.x) > 1e-6f && std::abs(n.y) > 1e-6f) return false;
    }
    return true;
}

void wakeTouching(b2Body* b) {
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next)
        ce->other->SetAwake(true);
}

bool jointedWithoutCollision(const b2Body* a, const b2Body* b) {
    for (const b2JointEdge* je = a->GetJointList(); je; je = je->next)
        if (je->other == b && !je->joint->GetCollideConnected()) return true;
    return false;
}

}  // namespace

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

    explicit Impl(const PhysicsSettings& s) : settings(s), world(toB2(s.gravity)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetDestructionListener(this);
        // Forces added before a step act over all of its sub-steps.
        world.SetAutoClearForces(false);
        pairs.reserve(1024);
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }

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
    std::unordered_map<uint64_t, Pair> pairs;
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

    static uint64_t key(const Collider* x, const Collider* y) {
        uint32_t i = x->id_, j = y->id_;
        if (i > j) std::swap(i, j);
        return (static_cast<uint64_t>(i) << 32) | j;
    }

    // ---- simulation callbacks: record only --------------------------------

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        return layers.collides(layerOf(fa), layerOf(fb));
    }

    static void describe(b2Contact* c, Pair& p, bool geometry) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider* ca = colliderOf(fa);
        Collider* cb = colliderOf(fb);
        p.contactAIsA = ca->id_ < cb->id_;
        p.a = p.contactAIsA ? ca : cb;
        p.b = p.contactAIsA ? cb : ca;
        p.trigger = fa->IsSensor() || fb->IsSensor();
        p.contact = c;
        if (!geometry || p.trigger) return;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        int n = c->GetManifold()->pointCount;
        float sign = p.contactAIsA ? 1.f : -1.f;
        p.pointCount = n;
        p.normalAB = fromB2(wm.normal) * sign;
        for (int i = 0; i < n; ++i)
            p.points[i] = fromB2(wm.points[i]);
        b2Body* ba = fa->GetBody();
        b2Body* bb = fb->GetBody();
        b2Vec2 at = n > 0 ? wm.points[0] : ba->GetWorldCenter();
        Vec2 rel = fromB2(ba->GetLinearVelocityFromWorldPoint(at)) -
                   fromB2(bb->GetLinearVelocityFromWorldPoint(at));
        p.relVelA = rel * sign;
    }

    void BeginContact(b2Contact* c) override {
        if (!stepping) return;  // contacts only begin inside a step
        Record r;
        r.begin = true;
        r.contact = c;
        describe(c, r.pair, true);
        records.push_back(r);
    }

    void EndContact(b2Contact* c) override {
        if (stepping) {
            Record r;
            r.contact = c;
            describe(c, r.pair, false);
            records.push_back(r);
            return;
        }
        // Outside a step the simulation dropped the contact because a body
        // changed type or was switched off. Whether the pair still touches is
        // known after the next step; until then it is kept.
        auto it = pairs.find(key(colliderOf(c->GetFixtureA()), colliderOf(c->GetFixtureB())));
        if (it != pairs.end() && !it->second.dead && it->second.contact == c) {
            it->second.contact = nullptr;
            it->second.orphan = true;
        }
    }

    void SayGoodbye(b2Joint* j) override {
        uintptr_t p = j->GetUserData().pointer;
        if (!p) return;
        if (isFreezeTag(p)) {
            reinterpret_cast<Body*>(p & ~uintptr_t{1})->freezeJoint_ = nullptr;
            return;
        }
        Hinge* h = reinterpret_cast<Hinge*>(p);
        h->native_ = nullptr;
        if (h->wanted_ &&
            std::find(pendingHinges.begin(), pendingHinges.end(), h) == pendingHinges.end())
            pendingHinges.push_back(h);
    }

    void SayGoodbye(b2Fixture*) override {}

    // ---- contact delivery ---------------------------------------------------

    static ObjectRef bodyObjectOf(const Collider& c) {
        Body* b = c.body_;
        if (!b || &b->object() == &c.object()) return {};
        return &b->object();
    }

    Event eventOf(Kind kind, const Pair& p) const {
        Event e;
        e.kind = kind;
        e.key = key(p.a, p.b);
        e.a = p.a;
        e.b = p.b;
        e.serialA = p.a->serial_;
        e.serialB = p.b->serial_;
        e.bodyObjectA = bodyObjectOf(*p.a);
        e.bodyObjectB = bodyObjectOf(*p.b);
        e.trigger = p.trigger;
        e.pointCount = p.pointCount;
        e.points[0] = p.points[0];
        e.points[1] = p.points[1];
        e.normalAB = p.normalAB;
        e.relVelA = p.relVelA;
        return e;
    }

    static bool live(const Collider* c, uint32_t serial) {
        return c && c->fixture_ && c->serial_ == serial && !colliderGone(*c);
    }

    static void callHooks(SceneObject& obj, Kind kind, bool trigger, Collider& other,
                          const Collision& col) {
        if (!obj.activeInHierarchy() || objectGone(obj)) return;
        // By index: a hook may add components to its own object.
        const auto& comps = obj.components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->destroyed() || !c->isActiveAndEnabled()) continue;
            if (trigger) {
                if (kind == Kind::Begin)
                    c->onTriggerBegin(other);
                else if (kind == Kind::Stay)
                    c->onTriggerStay(other);
                else
                    c->onTriggerEnd(other);
            } else {
                if (kind == Kind::Begin)
                    c->onCollisionBegin(col);
                else if (kind == Kind::Stay)
                    c->onCollisionStay(col);
                else
                    c->onCollisionEnd(col);
            }
            if (!obj.activeInHierarchy()) break;
        }
    }

    // Stay runs for every touching pair every step: the pair was checked for
    // objects on their way out already, and the collider and its body are
    // skipped at once (they have no contact hooks).
    static void callStay(SceneObject& obj, bool trigger, Collider& other, const Collision& col,
                         const Component* skipA, const Component* skipB) {
        if (!obj.activeInHierarchy()) return;
        const auto& comps = obj.components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c == skipA || c == skipB || c->destroyed() || !c->isActiveAndEnabled()) continue;
            if (trigger)
                c->onTriggerStay(other);
            else
                c->onCollisionStay(col);
            if (!obj.activeInHierarchy()) break;
        }
    }

    static void deliverSide(const Event& e, Collider& self, Collider& other, bool selfIsA,
                            const ObjectRef& bodyObject) {
        Collision col;
        col.self = &self;
        col.other = &other;
        col.normal = selfIsA ? -e.normalAB : e.normalAB;
        col.relativeVelocity = selfIsA ? e.relVelA : -e.relVelA;
        col.pointCount = e.kind == Kind::End ? 0 : e.pointCount;
        for (int i = 0; i < col.pointCount; ++i)
            col.points[i] = {e.points[i], col.normal};
        callHooks(self.object(), e.kind, e.trigger, other, col);
        if (SceneObject* bo = bodyObject.get()) callHooks(*bo, e.kind, e.trigger, other, col);
    }

    void queueBegin(Pair& p) {
        p.beginPending = true;
        events.push_back(eventOf(Kind::Begin, p));
    }

    // Ends a pair: End is queued, or, if its Begin was never heard, the Begin
    // is withdrawn and nothing is said at all.
    std::unordered_map<uint64_t, Pair>::iterator endPair(
        std::unordered_map<uint64_t, Pair>::iterator it) {
        const Pair& p = it->second;
        if (p.beginPending) {
            for (Event& e : events)
                if (e.kind == Kind::Begin && e.key == it->first) e.cancelled = true;
        } else {
            events.push_back(eventOf(Kind::End, p));
        }
        if (sweeping) {
            it->second.dead = true;
            deadKeys.push_back(it->first);
            return std::next(it);
        }
        return pairs.erase(it);
    }

    void deliver(const Event& e) {
        if (e.cancelled) return;
        Pair* pair = nullptr;
        if (e.kind == Kind::Begin) {
            auto it = pairs.find(e.key);
            if (it == pairs.end() || it->second.dead) return;
            pair = &it->second;
        }
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) return;
        bool ending = e.kind == Kind::End;
        // Not heard: the pair stays unannounced and will end without a word.
        if (!ending && (!live(a, e.serialA) || !live(b, e.serialB))) return;
        if (pair) pair->beginPending = false;
        deliverSide(e, *a, *b, true, e.bodyObjectA);
        // A hook on the first side may have taken the second out of the world;
        // it then hears only its End.
        if (!ending && (!live(a, e.serialA) || !live(b, e.serialB))) return;
        deliverSide(e, *b, *a, false, e.bodyObjectB);
    }

    // Delivers queued events; events queued by the hooks themselves (a hook
    // that switches a collider off) are delivered in the same loop.
    void flush() {
        if (dispatching) return;
        dispatching = true;
        for (size_t i = 0; i < events.size(); ++i) {
            Event e = events[i];
            deliver(e);
        }
        events.clear();
        dispatching = false;
    }

    void endPairsOf(const Collider& c) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (!it->second.dead && (it->second.a == &c || it->second.b == &c)) {
                it = endPair(it);
            } else {
                ++it;
            }
        }
    }

    // ---- bodies -------------------------------------------------------------

    void sortBodies() {
        std::stable_sort(bodies.begin(), bodies.end(),
                         [](const Body* x, const Body* y) { return x->depth_ < y->depth_; });
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->index_ = static_cast<int>(i);
        bodiesUnsorted = false;
    }

    void applyMass(Body& b) {
        if (!b.native_) return;
        b2Body* nb = native(b.native_);
        if (nb->GetType() != b2_dynamicBody) return;
        // The shapes (density 1, triggers weightless) give the centre and the
        // spread of the mass; the amount is the body's own.
        nb->ResetMassData();
        b2MassData md;
        nb->GetMassData(&md);
        b2MassData out;
        out.mass = b.mass_;
        if (md.mass > 0) {
            float c2 = b2Dot(md.center, md.center);
            float centred = md.I - md.mass * c2;
            out.center = md.center;
            out.I = centred * (b.mass_ / md.mass) + b.mass_ * c2;
        } else {
            // No solid shape: it turns like a unit box of that mass.
            out.center.SetZero();
            out.I = b.mass_ / 6.f;
        }
        nb->SetMassData(&out);
    }

    void rebuildFreeze(Body& b) {
        if (!b.native_) return;
        b2Body* nb = native(b.native_);
        if (b.freezeJoint_) {
            world.DestroyJoint(native(b.freezeJoint_));
            b.freezeJoint_ = nullptr;
        }
        if (nb->GetType() != b2_dynamicBody) return;
        uint8_t pos = b.constraints_ & Body::FreezePosition;
        if (!pos) return;  // rotation alone is the body's fixed-rotation flag
        bool rot = (b.constraints_ & Body::FreezeRotation) != 0;
        b2Vec2 at = nb->GetWorldCenter();
        b2Joint* j = nullptr;
        if (pos == Body::FreezePosition) {
            b2RevoluteJointDef d;
            d.Initialize(ground, nb, at);
            d.userData.pointer = freezeTag(&b);
            j = world.CreateJoint(&d);
        } else {
            // Free along one world axis only.
            b2Vec2 axis = pos == Body::FreezePositionX ? b2Vec2(0, 1) : b2Vec2(1, 0);
            if (rot) {
                b2PrismaticJointDef d;
                d.Initialize(ground, nb, at, axis);
                d.userData.pointer = freezeTag(&b);
                j = world.CreateJoint(&d);
            } else {
                b2WheelJointDef d;
                d.Initialize(ground, nb, at, axis);
                d.userData.pointer = freezeTag(&b);
                j = world.CreateJoint(&d);
            }
        }
        b.freezeJoint_ = opaque(j);
    }

    void detachJoint(b2Joint* j) {
        uintptr_t p = j->GetUserData().pointer;
        if (p && isFreezeTag(p)) {
            reinterpret_cast<Body*>(p & ~uintptr_t{1})->freezeJoint_ = nullptr;
        } else if (p) {
            Hinge* h = reinterpret_cast<Hinge*>(p);
            h->native_ = nullptr;
            if (h->wanted_) addPending(h);
        }
        world.DestroyJoint(j);
    }

    void addBody(Body& b) {
        const Transform& t = b.transform();
        Pose pose = poseOf(t);
        b2BodyDef def;
        def.type = effectiveType(b);
        def.position = toB2(pose.p);
        def.angle = pose.angle;
        def.gravityScale = b.gravityScale_;
        def.linearDamping = b.linearDamping_;
        def.angularDamping = b.angularDamping_;
        def.allowSleep = b.sleepingAllowed_;
        def.bullet = b.continuous_;
        def.enabled = b.simulated_;
        def.fixedRotation = def.type == b2_dynamicBody && (b.constraints_ & Body::FreezeRotation);
        if (def.type == b2_dynamicBody || b.type_ == BodyType::Kinematic) {
            Vec2 v = b.velocity_;
            if (b.constraints_ & Body::FreezePositionX) v.x = 0;
            if (b.constraints_ & Body::FreezePositionY) v.y = 0;
            def.linearVelocity = toB2(v);
            if (!def.fixedRotation) def.angularVelocity = b.angularVelocity_ * kDegToRad;
        }
        def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        b2Body* nb = world.CreateBody(&def);
        b.native_ = opaque(nb);
        b.syncedVersion_ = t.version();
        b.written_ = pose.p;
        b.writtenAngle_ = pose.angle;
        readFrame(b, pose);
        b.fresh_ = true;
        b.driven_ = false;
        b.depth_ = depthOf(b.object());
        b.index_ = static_cast<int>(bodies.size());
        bodies.push_back(&b);
        bodiesUnsorted = true;
        applyMass(b);
        rebuildFreeze(b);
        // Colliders that waited for this body, or sat on a farther one.
        for (Collider* c : b.object().getAllInChildren<Collider>(true)) {
            if (!c->wanted_ || resolveBody(*c) != &b) continue;
            if (c->fixture_) detachCollider(*c, false);
            attachCollider(*c);
        }
        flush();
        retryHinges();
    }

    void removeBody(Body& b) {
        if (!b.native_) return;
        b2Body* nb = native(b.native_);
        std::vector<Collider*> mine = b.colliders_;
        for (Collider* c : mine)
            detachCollider(*c, false);
        for (b2JointEdge* je = nb->GetJointList(); je;) {
            b2Joint* j = je->joint;
            je = je->next;
            detachJoint(j);
        }
        world.DestroyBody(nb);
        b.native_ = nullptr;
        b.colliders_.clear();
        if (b.index_ >= 0 && b.index_ < static_cast<int>(bodies.size())) {
            bodies[b.index_] = bodies.back();
            bodies[b.index_]->index_ = b.index_;
            bodies.pop_back();
            bodiesUnsorted = true;
        }
        b.index_ = -1;
        // When only the body went (the component was switched off or removed)
        // its colliders move to the next body up, or wait for this one.
        if (b.object().activeInHierarchy() && !objectGone(b.object()))
            for (Collider* c : mine)
                if (c->wanted_) attachCollider(*c);
        flush();
    }

    // A body component going for good: colliders that waited for it find the
    // next body up, or stay where they are.
    void forgetBody(Body& b) {
        for (Collider* c : b.object().getAllInChildren<Collider>(true)) {
            if (c->body_ != &b || c->fixture_) continue;
            c->body_ = nullptr;
            attachCollider(*c);
        }
        flush();
    }

    // ---- colliders ----------------------------------------------------------

    void attachCollider(Collider& c) {
        if (c.fixture_ || !c.wanted_ || colliderGone(c)) return;
        Body* b = resolveBody(c);
        c.body_ = b;
        if (b && !b->native_) return;  // waits until its body is in the world
        const Transform& t = c.transform();
        b2Body* nb;
        Pose pose;
        if (b) {
            nb = native(b->native_);
            pose = poseOf(b->transform());
        } else {
            pose = poseOf(t);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = toB2(pose.p);
            def.angle = pose.angle;
            nb = world.CreateBody(&def);
            c.ownBody_ = opaque(nb);
        }
        c.toBody_ = relativeTo(pose, t.world2D());
        c.parentSeen_ = c.object().parent();
        c.keyValid_ = false;
        Collider::Outline o = c.outline(c.toBody_);
        b2PolygonShape poly;
        b2CircleShape circle;
        b2Shape* shape = o.circle ? static_cast<b2Shape*>(&circle) : &poly;
        writeShape(o, shape);
        b2FixtureDef fd;
        fd.shape = shape;
        fd.density = c.trigger_ ? 0.f : 1.f;
        fd.friction = c.friction_ < 0 ? settings.defaultFriction : c.friction_;
        fd.restitution = c.bounciness_ < 0 ? settings.defaultBounciness : c.bounciness_;
        fd.isSensor = c.trigger_;
        fd.filter.categoryBits = layerBits(c.object().layer());
        fd.filter.maskBits = 0xFFFF;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixture_ = opaque(nb->CreateFixture(&fd));
        ++c.serial_;
        c.attachedStep_ = stepCount;
        c.syncedVersion_ = t.version();
        c.index_ = static_cast<int>(colliders.size());
        colliders.push_back(&c);
        if (b) {
            b->colliders_.push_back(&c);
            applyMass(*b);
        }
    }

    void detachCollider(Collider& c, bool flushNow = true) {
        if (!c.fixture_) {
            c.body_ = nullptr;
            return;
        }
        endPairsOf(c);
        b2Fixture* f = native(c.fixture_);
        b2Body* nb = f->GetBody();
        nb->SetAwake(true);
        nb->DestroyFixture(f);
        c.fixture_ = nullptr;
        if (c.ownBody_) {
            world.DestroyBody(native(c.ownBody_));
            c.ownBody_ = nullptr;
        }
        if (c.index_ >= 0 && c.index_ < static_cast<int>(colliders.size())) {
            colliders[c.index_] = colliders.back();
            colliders[c.index_]->index_ = c.index_;
            colliders.pop_back();
        }
        c.index_ = -1;
        if (Body* b = c.body_) {
            std::erase(b->colliders_, &c);
            applyMass(*b);
        }
        c.body_ = nullptr;
        if (flushNow) flush();
    }

    // The shape follows a new size, offset or relative pose, in place, so
    // contacts that go on touching go on without an End and a Begin.
    void rewriteShape(Collider& c) {
        b2Fixture* f = native(c.fixture_);
        writeShape(c.outline(c.toBody_), f->GetShape());
        b2Body* nb = f->GetBody();
        nb->SetTransform(nb->GetPosition(), nb->GetAngle());  // refreshes the broad phase
        if (c.body_) applyMass(*c.body_);
        nb->SetAwake(true);
    }

    Pose framePose(const Collider& c) const {
        return poseOf(c.body_ ? c.body_->transform() : c.transform());
    }

    void reshapeCollider(Collider& c) {
        if (!c.fixture_) return;
        c.toBody_ = relativeTo(framePose(c), c.transform().world2D());
        c.keyValid_ = false;
        rewriteShape(c);
    }

    // ---- hinges -------------------------------------------------------------

    void addPending(Hinge* h) {
        if (std::find(pendingHinges.begin(), pendingHinges.end(), h) == pendingHinges.end())
            pendingHinges.push_back(h);
    }

    bool makeHinge(Hinge& h) {
        if (h.native_) return true;
        Body* self = resolveBody(h);
        if (!self || !self->native_) return false;
        Body* other = h.connected_.get();
        if (h.hasConnected_ && !other) return false;  // its partner is gone for good
        if (other && !other->native_) return false;
        if (other == self) {
            Log::error("The hinge of '" + h.object().name + "' is joined to its own body");
            h.hasConnected_ = true;
            h.connected_.reset();  // never made; reported once
            return false;
        }
        b2Body* bB = native(self->native_);
        b2Body* bA = other ? native(other->native_) : ground;
        const Transform& ht = h.transform();
        Vec2 anchor = ht.toWorld2D(h.anchor_);
        Vec2 connected = anchor;
        if (!h.autoConnected_)
            connected =
                other ? other->transform().toWorld2D(h.connectedAnchor_) : h.connectedAnchor_;
        // Poses from the transforms: the bodies are moved there before the next step.
        Pose pB = poseOf(self->transform());
        Pose pA = other ? poseOf(other->transform()) : Pose{};
        b2RevoluteJointDef d;
        d.bodyA = bA;
        d.bodyB = bB;
        d.localAnchorA = toB2(toPoseFrame(pA, connected));
        d.localAnchorB = toB2(toPoseFrame(pB, anchor));
        d.referenceAngle = pB.angle - pA.angle;
        h.mirrored_ = ht.mirrored();
        float sign = h.mirrored_ ? -1.f : 1.f;
        float lo = h.lower_ * kDegToRad * sign, hi = h.upper_ * kDegToRad * sign;
        d.enableLimit = h.useLimits_;
        d.lowerAngle = std::min(lo, hi);
        d.upperAngle = std::max(lo, hi);
        d.enableMotor = h.useMotor_;
        d.motorSpeed = h.motorSpeed_ * kDegToRad * sign;
        d.maxMotorTorque = h.maxMotorTorque_;
        d.collideConnected = h.enableCollision_;
        d.userData.pointer = reinterpret_cast<uintptr_t>(&h);
        h.native_ = opaque(world.CreateJoint(&d));
        return true;
    }

    void retryHinges() {
        if (pendingHinges.empty()) return;
        std::erase_if(pendingHinges, [&](Hinge* h) { return makeHinge(*h); });
    }

    // ---- the step -----------------------------------------------------------

    // What the write-back needs to know of a body's frame, read from its
    // transform whenever code has moved it.
    static void readFrame(Body& b, const Pose& pose) {
        const Transform& t = b.transform();
        Affine2 k = relativeTo(pose, t.world2D());
        b.frame_[0] = k.a;
        b.frame_[1] = k.b;
        b.frame_[2] = k.c;
        b.frame_[3] = k.d;
        b.rigidAbove_ = rigidFrame(b.object().parent());
        b.z_ = t.position().z;
        b.mirrored_ = t.mirrored();
        b.carrier_ = bodyAbove(b.object());
    }

    void syncBody(Body& b, float dt) {
        const Transform& t = b.transform();
        bool fresh = b.fresh_;
        b.fresh_ = false;
        if (t.version() == b.syncedVersion_) return;
        b2Body* nb = native(b.native_);
        Pose pose = poseOf(t);
        int d = depthOf(b.object());
        if (d != b.depth_) {
            b.depth_ = d;
            bodiesUnsorted = true;
        }
        b2Vec2 p = toB2(pose.p);
        switch (nb->GetType()) {
            case b2_dynamicBody:
                // Moved by code: the body jumps there.
                nb->SetTransform(p, pose.angle);
                nb->SetAwake(true);
                if (b.freezeJoint_) rebuildFreeze(b);
                break;
            case b2_kinematicBody:
                if (b.type_ == BodyType::Kinematic && !fresh && nb->IsEnabled()) {
                    b2Vec2 delta = p - nb->GetPosition();
                    if (delta.Length() <= settings.kinematicTeleportDistance) {
                        // Swept by velocity so that what it pushes or passes
                        // through sees it move.
                        nb->SetLinearVelocity((1.f / dt) * delta);
                        nb->SetAngularVelocity(wrapAngle(pose.angle - nb->GetAngle()) / dt);
                        b.driven_ = true;
                        break;
                    }
                }
                nb->SetTransform(p, pose.angle);
                wakeTouching(nb);
                break;
            case b2_staticBody:
                nb->SetTransform(p, pose.angle);
                wakeTouching(nb);
                break;
        }
        b.syncedVersion_ = t.version();
        b.written_ = pose.p;
        b.writtenAngle_ = pose.angle;
        readFrame(b, pose);
    }

    // What a collider's frame in its body depends on, for the two common
    // chains: the collider on its body's own root object, or on a direct child
    // of it, with no tilt other than half turns. Moving or turning the body
    // then leaves the frame alone, and nothing needs working out.
    static bool shapeKey(const Collider& c, std::array<float, 13>& k) {
        const Body* b = c.body_;
        if (!b) return false;
        const SceneObject& o = c.object();
        const SceneObject& bo = b->object();
        if (bo.parent()) return false;
        auto halfTurn = [](float a) { return a == 0 || a == 180 || a == -180; };
        Vec3 e = bo.transform().localEuler(), s = bo.transform().localScale();
        if (!halfTurn(e.x) || !halfTurn(e.y)) return false;
        k = {e.x, e.y, s.x, s.y, s.z, 0, 0, 0, 0, 0, 0, 0, 0};
        if (&bo == &o) return true;
        if (o.parent() != &bo) return false;
        const Transform& t = o.transform();
        Vec3 lp = t.localPosition(), le = t.localEuler(), ls = t.localScale();
        k = {e.x, e.y, s.x, s.y, s.z, lp.x, lp.y, le.x, le.y, le.z, ls.x, ls.y, ls.z};
        return true;
    }

    void syncCollider(Collider& c) {
        const Transform& t = c.transform();
        const SceneObject* parent = c.object().parent();
        bool sameChain = c.body_ && parent == c.parentSeen_ &&
                         (&c.body_->object() == &c.object() || &c.body_->object() == parent);
        if (!sameChain && resolveBody(c) != c.body_) {
            rebind.push_back(&c);  // re-parented under another body
            return;
        }
        c.parentSeen_ = parent;
        std::array<float, 13> k{};
        bool simple = shapeKey(c, k);
        if (simple && c.keyValid_ && k == c.key_) {
            c.syncedVersion_ = t.version();
            return;
        }
        c.key_ = k;
        c.keyValid_ = simple;
        Pose pose = framePose(c);
        if (c.ownBody_) {
            b2Body* own = native(c.ownBody_);
            own->SetTransform(toB2(pose.p), pose.angle);
            wakeTouching(own);
        }
        Affine2 m = relativeTo(pose, t.world2D());
        if (!nearlyEqual(m, c.toBody_)) {
            c.toBody_ = m;
            rewriteShape(c);
        }
        c.syncedVersion_ = t.version();
    }

    void preSync(float dt) {
        for (Body* b : bodies)
            syncBody(*b, dt);
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider* c = colliders[i];
            if (c->transform().version() != c->syncedVersion_) syncCollider(*c);
        }
        if (!rebind.empty()) {
            std::vector<Collider*> moving;
            moving.swap(rebind);
            for (Collider* c : moving) {
                detachCollider(*c, false);
                attachCollider(*c);
            }
            flush();
        }
    }

    void postSync() {
        if (bodiesUnsorted) sortBodies();
        for (Body* b : bodies) {
            b2Body* nb = native(b->native_);
            if (b->driven_) {
                // Back to its own velocity: next step it stays unless moved again.
                nb->SetLinearVelocity(toB2(b->velocity_));
                nb->SetAngularVelocity(b->angularVelocity_ * kDegToRad);
                b->driven_ = false;
                continue;
            }
            if (nb->GetType() == b2_staticBody) continue;
            if (nb->GetType() == b2_kinematicBody && b->type_ != BodyType::Kinematic) continue;
            Transform& t = b->transform();
            Vec2 p = fromB2(nb->GetPosition());
            float a = nb->GetAngle();
            // Asleep or still, and not carried along by a parent written above.
            if (p == b->written_ && a == b->writtenAngle_ && t.version() == b->syncedVersion_)
                continue;
            float turned = a - b->writtenAngle_;
            if (t.version() != b->syncedVersion_) {
                // Carried along by a body above, written just before (a
                // skeleton): that body's turn is taken back out of its own.
                Body* carrier = b->carrier_.get();
                bool carried = carrier && carrier->turnStep_ == stepCount;
                if (carried && &carrier->object() == b->object().parent() && carrier->rigidAbove_) {
                    // In the frame of the parent, straight from its new pose.
                    Vec2 d = rotate(p - carrier->written_, -carrier->writtenAngle_ * kRadToDeg);
                    const float* k = carrier->frame_;
                    float det = k[0] * k[3] - k[1] * k[2];
                    Vec3 local = t.localPosition();
                    if (std::abs(det) > 1e-12f) {
                        local.x = (k[3] * d.x - k[1] * d.y) / det;
                        local.y = (-k[2] * d.x + k[0] * d.y) / det;
                        t.setLocalPosition(local);
                    } else {
                        t.setPosition({p.x, p.y, b->z_});
                    }
                } else {
                    t.setPosition({p.x, p.y, b->z_});
                }
                if (carried) {
                    float turn = (turned - carrier->turn_) * kRadToDeg;
                    Vec3 e = t.localEuler();
                    t.setLocalEuler({e.x, e.y, e.z + (b->mirrored_ ? -turn : turn)});
                } else {
                    t.setRotation2D(a * kRadToDeg);
                }
            } else {
                // Nothing above moved: straight to the local values, without
                // working out the world pose of every body every step.
                t.setPosition({p.x, p.y, b->z_});
                float turn = (a - b->writtenAngle_) * kRadToDeg;
                if (turn != 0) {
                    // As Transform::rotateWorld2D: reversed when mirrored.
                    Vec3 e = t.localEuler();
                    t.setLocalEuler({e.x, e.y, e.z + (b->mirrored_ ? -turn : turn)});
                }
            }
            b->written_ = p;
            b->writtenAngle_ = a;
            b->turn_ = turned;
            b->turnStep_ = stepCount;
            b->syncedVersion_ = t.version();
            for (Collider* c : b->colliders_)
                c->syncedVersion_ = c->transform().version();
        }
    }

    // Trigger overlaps between two non-dynamic bodies, which the simulation
    // itself never pairs: an enemy's kinematic reach against a static school.
    // The colliders on bodies that physics does not move are swept along x
    // (the game's world is wide and flat, so few boxes share an x range), which
    // never wades through the rag-doll parts of the simulation's own tree.
    void overlapPass() {
        ++pass;
        // No hooks run in this pass: whether a collider is on its way out is
        // looked up once.
        sweepList.clear();
        for (Collider* c : colliders) {
            b2Fixture* f = native(c->fixture_);
            b2Body* nb = f->GetBody();
            if (nb->GetType() == b2_dynamicBody || !nb->IsEnabled() || colliderGone(*c)) continue;
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, nb->GetTransform(), 0);
            c->boxLo_ = fromB2(box.lowerBound);
            c->boxHi_ = fromB2(box.upperBound);
            sweepList.push_back(c);
        }
        std::sort(sweepList.begin(), sweepList.end(), [](const Collider* x, const Collider* y) {
            return x->boxLo_.x < y->boxLo_.x || (x->boxLo_.x == y->boxLo_.x && x->id_ < y->id_);
        });
        const size_t n = sweepList.size();
        for (size_t i = 0; i < n; ++i) {
            Collider* c = sweepList[i];
            for (size_t j = i + 1; j < n; ++j) {
                Collider* o = sweepList[j];
                if (o->boxLo_.x > c->boxHi_.x) break;
                if (!c->trigger_ && !o->trigger_) continue;
                if (c->boxHi_.y < o->boxLo_.y || o->boxHi_.y < c->boxLo_.y) continue;
                overlapCandidate(c, o);
            }
        }
    }

    void overlapCandidate(Collider* c, Collider* o) {
        b2Fixture* f = native(c->fixture_);
        b2Fixture* g = native(o->fixture_);
        b2Body* body = f->GetBody();
        b2Body* gb = g->GetBody();
        if (gb == body || !layers.collides(layerOf(f), layerOf(g))) return;
        if (jointedWithoutCollision(body, gb)) return;
        // Two upright boxes overlap exactly when their bounds do; only other
        // shapes need the exact test.
        bool boxes = isUprightBox(f, body) && isUprightBox(g, gb);
        if (!boxes && !b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                                     gb->GetTransform()))
            return;
        auto [it, inserted] = pairs.try_emplace(key(c, o));
        Pair& p = it->second;
        if (inserted) {
            p.a = c->id_ < o->id_ ? c : o;
            p.b = p.a == c ? o : c;
            p.trigger = true;
            p.manual = true;
            p.seen = pass;
            queueBegin(p);
        } else if (!p.contact) {
            p.manual = true;
            p.orphan = false;
            p.seen = pass;
        }
    }

    void processRecords() {
        for (const Record& r : records) {
            const Pair& rp = r.pair;
            uint64_t k = key(rp.a, rp.b);
            auto it = pairs.find(k);
            if (r.begin) {
                if (colliderGone(*rp.a) || colliderGone(*rp.b)) continue;
                if (it != pairs.end()) {
                    // The same pair found again (after a type change, or taken
                    // over from our own overlap pass): it simply goes on.
                    Pair& p = it->second;
                    p.contact = r.contact;
                    p.contactAIsA = rp.contactAIsA;
                    p.orphan = false;
                    p.manual = false;
                    continue;
                }
                Pair& p = pairs[k];
                p = rp;
                queueBegin(p);
            } else {
                if (it == pairs.end() || it->second.contact != r.contact) continue;
                endPair(it);
            }
        }
        records.clear();
    }

    void contactsAfterStep() {
        flush();
        // Stay for every pair still touching, the ones begun in this step too.
        // Pairs whose contact went outside the step and did not come back, and
        // trigger overlaps our own pass no longer finds, end here instead.
        sweeping = true;
        for (auto it = pairs.begin(); it != pairs.end(); ++it) {
            Pair& p = it->second;
            if (p.dead) continue;
            if (p.orphan || (p.manual && p.seen != pass) || colliderGone(*p.a) ||
                colliderGone(*p.b)) {
                // Destroyed by a hook: its partner hears End now, not at the
                // end of the frame.
                endPair(it);
                flush();
                continue;
            }
            // Hooks that end contacts queue the Ends; they are heard right after.
            Collision col;
            if (!p.trigger) stayGeometry(p, col);
            dispatching = true;
            stayTo(p, true, col);
            dispatching = false;
            if (!events.empty()) flush();
            if (p.dead) continue;
            if (colliderGone(*p.a) || colliderGone(*p.b)) {
                endPair(it);
                flush();
                continue;
            }
            dispatching = true;
            stayTo(p, false, col);
            dispatching = false;
            if (!events.empty()) flush();
        }
        sweeping = false;
        for (uint64_t k : deadKeys)
            pairs.erase(k);
        deadKeys.clear();
    }

    // Stay, straight from the pair: this runs for every touching pair every
    // step. The geometry is worked out once, as side a sees it.
    static void stayGeometry(const Pair& p, Collision& col) {
        col.normal = -p.normalAB;
        col.relativeVelocity = p.relVelA;
        if (!p.contact) return;
        b2WorldManifold wm;
        p.contact->GetWorldManifold(&wm);
        int n = p.contact->GetManifold()->pointCount;
        if (n == 0) return;
        col.normal = fromB2(wm.normal) * (p.contactAIsA ? -1.f : 1.f);
        col.pointCount = n;
        for (int i = 0; i < n; ++i)
            col.points[i] = {fromB2(wm.points[i]), col.normal};
    }

    static void stayTo(const Pair& p, bool toA, Collision& col) {
        Collider& self = toA ? *p.a : *p.b;
        Collider& other = toA ? *p.b : *p.a;
        if (!p.trigger) {
            col.self = &self;
            col.other = &other;
            if (!toA) {
                // The other side sees the normal and the velocity reversed.
                col.normal = -col.normal;
                col.relativeVelocity = -col.relativeVelocity;
                for (int i = 0; i < col.pointCount; ++i)
                    col.points[i].normal = col.normal;
            }
        }
        Body* b = self.body_;
        callStay(self.object(), p.trigger, other, col, &self, b);
        if (b && &b->object() != &self.object())
            callStay(b->object(), p.trigger, other, col, b, nullptr);
    }

    void step(float dt) {
        if (layers.version() != layersSeen) {
            layersSeen = layers.version();
            // Shapes made since the last step have no contacts yet and are
            // paired afresh anyway.
            for (Collider* c : colliders) {
                if (c->attachedStep_ >= stepCount) continue;
                b2Fixture* f = native(c->fixture_);
                f->Refilter();
                f->GetBody()->SetAwake(true);
            }
        }
        retryHinges();
        preSync(dt);
        int n = std::max(1, settings.subSteps);
        float h = dt / static_cast<float>(n);
        stepping = true;
        for (int i = 0; i < n; ++i)
            world.Step(h, settings.velocityIterations, settings.positionIterations);
        stepping = false;
        world.ClearForces();
        postSync();
        processRecords();
        overlapPass();
        contactsAfterStep();
        ++stepCount;
    }

    // ---- queries ------------------------------------------------------------

    static bool accepted(const Collider& c, LayerMask mask, Triggers triggers) {
        if (triggers == Triggers::Ignore && c.trigger_) return false;
        return mask.contains(c.object().layer()) && !colliderGone(c);
    }

    struct ShapeQuery final : b2QueryCallback {
        const b2Shape* shape;
        LayerMask mask;
        Triggers triggers;
        std::vector<Collider*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = colliderOf(f);
            if (!accepted(*c, mask, triggers)) return true;
            b2Transform id;
            id.SetIdentity();
            if (b2TestOverlap(shape, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform()))
                out->push_back(c);
            return true;
        }
    };

    std::vector<Collider*> overlapShape(const b2Shape& shape, LayerMask mask,
                                        Triggers triggers) const {
        std::vector<Collider*> out;
        b2Transform id;
        id.SetIdentity();
        b2AABB box;
        shape.ComputeAABB(&box, id, 0);
        ShapeQuery q;
        q.shape = &shape;
        q.mask = mask;
        q.triggers = triggers;
        q.out = &out;
        world.QueryAABB(&q, box);
        return out;
    }

    struct PointQuery final : b2QueryCallback {
        b2Vec2 point;
        LayerMask mask;
        Triggers triggers;
        std::vector<Collider*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = colliderOf(f);
            if (accepted(*c, mask, triggers) && f->TestPoint(point)) out->push_back(c);
            return true;
        }
    };

    std::vector<Collider*> overlapPoint(Vec2 p, LayerMask mask, Triggers triggers) const {
        std::vector<Collider*> out;
        PointQuery q;
        q.point = toB2(p);
        q.mask = mask;
        q.triggers = triggers;
        q.out = &out;
        b2AABB box;
        box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
        world.QueryAABB(&q, box);
        return out;
    }

    struct RayQuery final : b2RayCastCallback {
        LayerMask mask;
        Triggers triggers;
        float length = 0;
        std::vector<RayHit>* out;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider* c = colliderOf(f);
            if (!accepted(*c, mask, triggers)) return -1;  // not this one; go on
            out->push_back({c, fromB2(point), fromB2(normal), fraction * length});
            return 1;  // keep the whole ray: every hit is wanted
        }
    };

    std::vector<RayHit> raycastAll(Vec2 origin, Vec2 direction, float maxDistance, LayerMask mask,
                                   Triggers triggers) const {
        std::vector<RayHit> hits;
        Vec2 d = direction.normalized();
        if (d == Vec2{}) return hits;
        float len = std::isfinite(maxDistance) ? maxDistance : settings.maxRayDistance;
        if (len <= 0) return hits;
        RayQuery q;
        q.mask = mask;
        q.triggers = triggers;
        q.length = len;
        q.out = &hits;
        world.RayCast(&q, toB2(origin), toB2(origin + d * len));
        // Colliders the ray starts in are crossed too, at once.
        for (Collider* c : overlapPoint(origin, mask, triggers)) {
            bool known = std::any_of(hits.begin(), hits.end(),
                                     [&](const RayHit& h) { return h.collider == c; });
            if (!known) hits.push_back({c, origin, -d, 0.f});
        }
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RayHit& x, const RayHit& y) { return x.distance < y.distance; });
        return hits;
    }

    // ---- debug picture ------------------------------------------------------

    std::vector<DebugSegment> debugSegments() const {
        std::vector<DebugSegment> out;
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            const b2Transform& xf = b->GetTransform();
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                DebugSegment::Kind kind = DebugSegment::Kind::Solid;
                if (f->IsSensor())
                    kind = DebugSegment::Kind::Trigger;
                else if (b->GetType() == b2_staticBody)
                    kind = DebugSegment::Kind::Static;
                else if (!b->IsAwake())
                    kind = DebugSegment::Kind::Sleeping;
                const b2Shape* s = f->GetShape();
                if (s->GetType() == b2Shape::e_circle) {
                    auto* c = static_cast<const b2CircleShape*>(s);
                    Vec2 centre = fromB2(b2Mul(xf, c->m_p));
                    const int kSides = 16;
                    for (int i = 0; i < kSides; ++i) {
                        float a0 = 2 * kPi * i / kSides, a1 = 2 * kPi * (i + 1) / kSides;
                        out.push_back({centre + Vec2{std::cos(a0), std::sin(a0)} * c->m_radius,
                                       centre + Vec2{std::cos(a1), std::sin(a1)} * c->m_radius,
                                       kind});
                    }
                    // A spoke shows how the circle turns.
                    Vec2 spoke = fromB2(b2Mul(xf.q, b2Vec2(c->m_radius, 0)));
                    out.push_back({centre, centre + spoke, kind});
                } else if (s->GetType() == b2Shape::e_polygon) {
                    auto* p = static_cast<const b2PolygonShape*>(s);
                    for (int i = 0; i < p->m_count; ++i) {
                        b2Vec2 v0 = b2Mul(xf, p->m_vertices[i]);
                        b2Vec2 v1 = b2Mul(xf, p->m_vertices[(i + 1) % p->m_count]);
                        out.push_back({fromB2(v0), fromB2(v1), kind});
                    }
                }
            }
        }
        for (const b2Joint* cj = world.GetJointList(); cj; cj = cj->GetNext()) {
            auto* j = const_cast<b2Joint*>(cj);
            uintptr_t p = j->GetUserData().pointer;
            if (!p || isFreezeTag(p)) continue;
            Vec2 a = fromB2(j->GetAnchorA()), b = fromB2(j->GetAnchorB());
            Vec2 ca = fromB2(j->GetBodyA()->GetPosition()),
                 cb = fromB2(j->GetBodyB()->GetPosition());
            const float r = 0.05f;
            out.push_back({a - Vec2{r, 0}, a + Vec2{r, 0}, DebugSegment::Kind::Joint});
            out.push_back({a - Vec2{0, r}, a + Vec2{0, r}, DebugSegment::Kind::Joint});
            out.push_back({ca, a, DebugSegment::Kind::Joint});
            out.push_back({cb, b, DebugSegment::Kind::Joint});
            if (!(a == b)) out.push_back({a, b, DebugSegment::Kind::Joint});
        }
        return out;
    }
};

// ---- PhysicsWorld -----------------------------------------------------------

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::find(Engine& engine) {
    return engine.system<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::current() {
    return Engine::exists() ? find(Engine::current()) : nullptr;
}

const PhysicsSettings& PhysicsWorld::settings() const {
    return impl_->settings;
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(impl_->world.GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g) {
    impl_->settings.gravity = g;
    impl_->world.SetGravity(toB2(g));
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
        b->SetAwake(true);
}

Layers& PhysicsWorld::layers() {
    return impl_->layers;
}
const Layers& PhysicsWorld::layers() const {
    return impl_->layers;
}

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 center, float radius, LayerMask mask,
                                                   Triggers triggers) const {
    b2CircleShape s;
    s.m_p = toB2(center);
    s.m_radius = std::max(radius, 0.f);
    return impl_->overlapShape(s, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                                LayerMask mask, Triggers triggers) const {
    b2PolygonShape s;
    s.SetAsBox(std::max(std::abs(size.x) * 0.5f, 0.001f), std::max(std::abs(size.y) * 0.5f, 0.001f),
               toB2(center), angleDegrees * kDegToRad);
    return impl_->overlapShape(s, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapPoint(Vec2 point, LayerMask mask,
                                                  Triggers triggers) const {
    return impl_->overlapPoint(point, mask, triggers);
}

std::vector<RayHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                             LayerMask mask, Triggers triggers) const {
    return impl_->raycastAll(origin, direction, maxDistance, mask, triggers);
}

bool PhysicsWorld::debugDraw() const {
    return impl_->debug;
}
void PhysicsWorld::setDebugDraw(bool on) {
    impl_->debug = on;
}
std::vector<DebugSegment> PhysicsWorld::debugSegments() const {
    return impl_->debugSegments();
}

size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::touchingPairs() const {
    return impl_->pairs.size();
}

void PhysicsWorld::physicsStep(Engine&, float dt) {
    if (dt <= 0) return;
    impl_->step(dt);
}

void PhysicsWorld::layerChanged(SceneObject& object) {
    for (Collider* c : object.getAll<Collider>()) {
        if (!c->fixture_) continue;
        b2Fixture* f = native(c->fixture_);
        // Contacts that no longer meet go at the next step, with End; new
        // pairs are found in the same step.
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = layerBits(object.layer());
        f->SetFilterData(filter);
        f->GetBody()->SetAwake(true);
    }
}

void PhysicsWorld::addBody(Body& b) {
    impl_->addBody(b);
}
void PhysicsWorld::removeBody(Body& b) {
    impl_->removeBody(b);
}
void PhysicsWorld::forgetBody(Body& b) {
    impl_->forgetBody(b);
}
void PhysicsWorld::applyMass(Body& b) {
    impl_->applyMass(b);
}
void PhysicsWorld::rebuildFreeze(Body& b) {
    impl_->rebuildFreeze(b);
}

void PhysicsWorld::addCollider(Collider& c) {
    c.wanted_ = true;
    impl_->attachCollider(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    c.wanted_ = false;
    impl_->detachCollider(c);
}

void PhysicsWorld::reshapeCollider(Collider& c) {
    impl_->reshapeCollider(c);
}

void PhysicsWorld::remakeCollider(Collider& c) {
    impl_->detachCollider(c);
    impl_->attachCollider(c);
}

void PhysicsWorld::addHinge(Hinge& h) {
    h.wanted_ = true;
    if (!impl_->makeHinge(h)) impl_->addPending(&h);
}

void PhysicsWorld::removeHinge(Hinge& h) {
    h.wanted_ = false;
    std::erase(impl_->pendingHinges, &h);
    if (h.native_) {
        b2Joint* j = native(h.native_);
        h.native_ = nullptr;
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
        impl_->world.DestroyJoint(j);
    }
}

}  // namespace pb
