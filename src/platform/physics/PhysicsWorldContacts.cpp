// Contacts: what the simulation reports inside a step is recorded, then
// delivered to the hooks after it (Begin, Stay every step, End).
#include "platform/physics/PhysicsWorldImpl.h"

namespace pb {

using namespace detail;

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    return layers.collides(layerOf(fa), layerOf(fb));
}

void PhysicsWorld::Impl::describe(b2Contact* c, Pair& p, bool geometry) {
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

void PhysicsWorld::Impl::BeginContact(b2Contact* c) {
    if (!stepping) return;  // contacts only begin inside a step
    Record r;
    r.begin = true;
    r.contact = c;
    describe(c, r.pair, true);
    records.push_back(r);
}

void PhysicsWorld::Impl::EndContact(b2Contact* c) {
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

ObjectRef PhysicsWorld::Impl::bodyObjectOf(const Collider& c) {
    Body* b = c.body_;
    if (!b || &b->object() == &c.object()) return {};
    return &b->object();
}

auto PhysicsWorld::Impl::eventOf(Kind kind, const Pair& p) const -> Event {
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

bool PhysicsWorld::Impl::live(const Collider* c, uint32_t serial) {
    return c && c->fixture_ && c->serial_ == serial && !colliderGone(*c);
}

void PhysicsWorld::Impl::callHooks(SceneObject& obj, Kind kind, bool trigger, Collider& other,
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
void PhysicsWorld::Impl::callStay(SceneObject& obj, bool trigger, Collider& other,
                                  const Collision& col, const Component* skipA,
                                  const Component* skipB) {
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

void PhysicsWorld::Impl::deliverSide(const Event& e, Collider& self, Collider& other, bool selfIsA,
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

void PhysicsWorld::Impl::queueBegin(Pair& p) {
    p.beginPending = true;
    events.push_back(eventOf(Kind::Begin, p));
}

// Ends a pair: End is queued, or, if its Begin was never heard, the Begin
// is withdrawn and nothing is said at all.
auto PhysicsWorld::Impl::endPair(PairMap::iterator it) -> PairMap::iterator {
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

void PhysicsWorld::Impl::deliver(const Event& e) {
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
void PhysicsWorld::Impl::flush() {
    if (dispatching) return;
    dispatching = true;
    for (size_t i = 0; i < events.size(); ++i) {
        Event e = events[i];
        deliver(e);
    }
    events.clear();
    dispatching = false;
}

void PhysicsWorld::Impl::endPairsOf(const Collider& c) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (!it->second.dead && (it->second.a == &c || it->second.b == &c)) {
            it = endPair(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld::Impl::processRecords() {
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

void PhysicsWorld::Impl::contactsAfterStep() {
    flush();
    // Stay for every pair still touching, the ones begun in this step too.
    // Pairs whose contact went outside the step and did not come back, and
    // trigger overlaps our own pass no longer finds, end here instead.
    sweeping = true;
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        Pair& p = it->second;
        if (p.dead) continue;
        if (p.orphan || (p.manual && p.seen != pass) || colliderGone(*p.a) || colliderGone(*p.b)) {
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
void PhysicsWorld::Impl::stayGeometry(const Pair& p, Collision& col) {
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

void PhysicsWorld::Impl::stayTo(const Pair& p, bool toA, Collision& col) {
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

}  // namespace pb
