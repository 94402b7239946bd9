// Area, point and ray queries.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace pb {

using namespace detail;

// Answers area, point and ray queries from the bodies as they stand in the simulation. The public
// methods check their numbers first; bad ones are reported through refuse and give an empty
// result. The Impl methods then run a Box2D query with a callback object that filters fixtures
// through accepted and appends to a vector owned by the calling method, so the callback must not
// outlive that call. The layer is read from the scene object here, not from the fixture's category
// bits. Overlap results come in no promised order, while ray hits are sorted by distance.
bool PhysicsWorld::Impl::accepted(const Collider& c, LayerMask mask, Triggers triggers) {
    if (triggers == Triggers::Ignore && c.trigger_) return false;
    return mask.contains(c.object().layer()) && !colliderGone(c);
}

struct PhysicsWorld::Impl::ShapeQuery final : b2QueryCallback {
    const b2Shape* shape;
    LayerMask mask;
    Triggers triggers;
    std::vector<Collider*>* out;
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = colliderOf(f);
        if (!accepted(*c, mask, triggers)) return true;
        // The query shape is already given in world coordinates, so it takes the identity
        // transform; only the fixture needs its body's.
        b2Transform id;
        id.SetIdentity();
        // The broad phase compares only bounding boxes, with some margin, so the shapes themselves
        // must be tested before a collider counts.
        if (b2TestOverlap(shape, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform()))
            out->push_back(c);
        return true;
    }
};

struct PhysicsWorld::Impl::PointQuery final : b2QueryCallback {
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

struct PhysicsWorld::Impl::RayQuery final : b2RayCastCallback {
    LayerMask mask;
    Triggers triggers;
    // Must equal the length of the ray that is cast, since hits arrive as fractions of it: 0.25 of
    // a ray of 20 is a distance of 5.
    float length = 0;
    std::vector<RayHit>* out;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider* c = colliderOf(f);
        if (!accepted(*c, mask, triggers)) return -1;  // not this one; go on
        out->push_back({c, fromB2(point), fromB2(normal), fraction * length});
        // Returning the fraction instead would cut the ray at this hit and lose those behind it.
        return 1;  // keep the whole ray: every hit is wanted
    }
};

std::vector<Collider*> PhysicsWorld::Impl::overlapShape(const b2Shape& shape, LayerMask mask,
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

std::vector<Collider*> PhysicsWorld::Impl::overlapPoint(Vec2 p, LayerMask mask,
                                                        Triggers triggers) const {
    std::vector<Collider*> out;
    PointQuery q;
    q.point = toB2(p);
    q.mask = mask;
    q.triggers = triggers;
    q.out = &out;
    b2AABB box;
    // QueryAABB needs a box, so the point gets a tiny one; TestPoint decides exactly, so the
    // margin adds no false hits.
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    world.QueryAABB(&q, box);
    return out;
}

std::vector<RayHit> PhysicsWorld::Impl::raycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                                   LayerMask mask, Triggers triggers) const {
    std::vector<RayHit> hits;
    Vec2 d = direction.normalized();
    // A ray without direction or length ends here, even if it starts inside a collider; Box2D's
    // ray cast needs two distinct end points.
    if (d == Vec2{}) return hits;
    // An unlimited ray still needs an end point, so the settings supply its length.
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
        // Box2D reports no hit for a circle or polygon that contains the start, so these are added
        // at distance 0, unless already listed.
        bool known =
            std::any_of(hits.begin(), hits.end(), [&](const RayHit& h) { return h.collider == c; });
        // With no surface crossed, the normal simply faces back along the ray: direction (1, 0)
        // gives (-1, 0).
        if (!known) hits.push_back({c, origin, -d, 0.f});
    }
    // The hits come in no order and the starting colliders were appended last; sorting brings
    // those to the front.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& x, const RayHit& y) { return x.distance < y.distance; });
    return hits;
}

// ---- PhysicsWorld -----------------------------------------------------------

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 center, float radius, LayerMask mask,
                                                   Triggers triggers) const {
    if (Bad bad = worse(check(center), check(radius)); bad != Bad::None)
        return refuse(this, Fault::Query, nullptr, bad), std::vector<Collider*>{};
    b2CircleShape s;
    s.m_p = toB2(center);
    // A negative radius counts as 0, which makes the query a point.
    s.m_radius = std::max(radius, 0.f);
    return impl_->overlapShape(s, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                                LayerMask mask, Triggers triggers) const {
    if (Bad bad = worse(worse(check(center), check(size)), check(angleDegrees)); bad != Bad::None)
        return refuse(this, Fault::Query, nullptr, bad), std::vector<Collider*>{};
    b2PolygonShape s;
    // SetAsBox takes half sizes: (4, -2) gives 2 and 1. The lower bound keeps a box of zero width
    // or height from becoming a polygon without area.
    s.SetAsBox(std::max(std::abs(size.x) * 0.5f, 0.001f), std::max(std::abs(size.y) * 0.5f, 0.001f),
               toB2(center), angleDegrees * kDegToRad);
    return impl_->overlapShape(s, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapPoint(Vec2 point, LayerMask mask,
                                                  Triggers triggers) const {
    if (Bad bad = check(point); bad != Bad::None)
        return refuse(this, Fault::Query, nullptr, bad), std::vector<Collider*>{};
    return impl_->overlapPoint(point, mask, triggers);
}

std::vector<RayHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                             LayerMask mask, Triggers triggers) const {
    // Infinity is "unlimited"; any other number must be one.
    Bad bad = worse(check(origin), check(direction));
    if (std::isnan(maxDistance)) bad = Bad::NotFinite;
    if (bad != Bad::None) return refuse(this, Fault::Query, nullptr, bad), std::vector<RayHit>{};
    // Only finite distances are capped here; infinity passes through, and the Impl method replaces
    // it with the settings' limit.
    if (std::isfinite(maxDistance)) maxDistance = std::min(maxDistance, kMaxLength);
    return impl_->raycastAll(origin, direction, maxDistance, mask, triggers);
}

}  // namespace pb
