// The trigger pass: overlaps between colliders on bodies that physics does
// not move, which the simulation itself never pairs.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace pb {

using namespace detail;

namespace {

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

bool jointedWithoutCollision(const b2Body* a, const b2Body* b) {
    for (const b2JointEdge* je = a->GetJointList(); je; je = je->next)
        if (je->other == b && !je->joint->GetCollideConnected()) return true;
    return false;
}

}  // namespace

// Trigger overlaps between two non-dynamic bodies, which the simulation
// itself never pairs: an enemy's kinematic reach against a static school.
// The colliders on bodies that physics does not move are swept along x
// (the game's world is wide and flat, so few boxes share an x range), which
// never wades through the rag-doll parts of the simulation's own tree.
void PhysicsWorld::Impl::overlapPass() {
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

void PhysicsWorld::Impl::overlapCandidate(Collider* c, Collider* o) {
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

}  // namespace pb
