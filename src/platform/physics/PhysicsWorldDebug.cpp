// The picture behind --physics-debug: collider outlines and joints.
#include "platform/physics/PhysicsWorldImpl.h"

#include <cmath>
#include <numbers>

namespace pb {

using namespace detail;

namespace {

// Turns the simulation's present state into a flat list of line segments tagged by kind: first the
// fixtures of each body, then the hinges. Positions are read from the Box2D bodies rather than the
// scene transforms, so the picture shows what the solver works with. Nothing is kept between
// calls, and the debug flag is only stored and handed back here; collecting segments does not
// depend on it.
constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

std::vector<DebugSegment> PhysicsWorld::Impl::debugSegments() const {
    std::vector<DebugSegment> out;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        const b2Transform& xf = b->GetTransform();
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            // The first match wins: a sensor on a static or sleeping body still shows as Trigger,
            // and only a non-static body can show as Sleeping.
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
                    // Each side spans 22.5 degrees; the last one (i = 15) ends at a full turn and
                    // closes the outline.
                    float a0 = 2 * kPi * i / kSides, a1 = 2 * kPi * (i + 1) / kSides;
                    out.push_back({centre + Vec2{std::cos(a0), std::sin(a0)} * c->m_radius,
                                   centre + Vec2{std::cos(a1), std::sin(a1)} * c->m_radius, kind});
                }
                // A spoke shows how the circle turns.
                Vec2 spoke = fromB2(b2Mul(xf.q, b2Vec2(c->m_radius, 0)));
                out.push_back({centre, centre + spoke, kind});
            } else if (s->GetType() == b2Shape::e_polygon) {
                auto* p = static_cast<const b2PolygonShape*>(s);
                for (int i = 0; i < p->m_count; ++i) {
                    b2Vec2 v0 = b2Mul(xf, p->m_vertices[i]);
                    // The modulo joins the last corner to the first: with 4 corners, i = 3 leads
                    // back to 0.
                    b2Vec2 v1 = b2Mul(xf, p->m_vertices[(i + 1) % p->m_count]);
                    out.push_back({fromB2(v0), fromB2(v1), kind});
                }
            }
        }
    }
    for (const b2Joint* cj = world.GetJointList(); cj; cj = cj->GetNext()) {
        // GetBodyA and GetBodyB are not const in Box2D, hence the cast; the joint is not changed.
        auto* j = const_cast<b2Joint*>(cj);
        uintptr_t p = j->GetUserData().pointer;
        if (!p || isFreezeTag(p)) continue;
        Vec2 a = fromB2(j->GetAnchorA()), b = fromB2(j->GetAnchorB());
        Vec2 ca = fromB2(j->GetBodyA()->GetPosition()), cb = fromB2(j->GetBodyB()->GetPosition());
        const float r = 0.05f;
        out.push_back({a - Vec2{r, 0}, a + Vec2{r, 0}, DebugSegment::Kind::Joint});
        out.push_back({a - Vec2{0, r}, a + Vec2{0, r}, DebugSegment::Kind::Joint});
        out.push_back({ca, a, DebugSegment::Kind::Joint});
        out.push_back({cb, b, DebugSegment::Kind::Joint});
        // The solver pulls both anchors together, so this segment shows how far the hinge has been
        // torn apart.
        if (!(a == b)) out.push_back({a, b, DebugSegment::Kind::Joint});
    }
    return out;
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

}  // namespace pb
