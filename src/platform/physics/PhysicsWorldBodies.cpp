// Bodies and colliders going in and out of the world, and the sync with the
// transforms around every step: kinematic and static bodies follow their
// objects, dynamic ones write their pose back.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pb {

using namespace detail;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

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

// The shape as it would go to the simulation: every corner, or the centre
// and radius, finite and within reach.
Bad checkOutline(const Collider::Outline& o) {
    if (o.circle) return worse(check(o.center), check(o.radius));
    Bad bad = Bad::None;
    for (int i = 0; i < o.count; ++i)
        bad = worse(bad, check(o.points[i]));
    return bad;
}

void wakeTouching(b2Body* b) {
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next)
        ce->other->SetAwake(true);
}

}  // namespace

void PhysicsWorld::Impl::sortBodies() {
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const Body* x, const Body* y) { return x->depth_ < y->depth_; });
    for (size_t i = 0; i < bodies.size(); ++i)
        bodies[i]->index_ = static_cast<int>(i);
    bodiesUnsorted = false;
}

void PhysicsWorld::Impl::applyMass(Body& b) {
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

void PhysicsWorld::Impl::addBody(Body& b) {
    const Transform& t = b.transform();
    Pose pose = poseOf(t);
    bool badPose = false;
    if (Bad bad = check(pose); bad != Bad::None) {
        // It starts at the origin and follows its transform once that is good.
        refuse(owner, Fault::BodyPose, &b.object(), bad);
        pose = {};
        badPose = true;
    }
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
    b.syncedVersion_ = badPose ? t.version() - 1 : t.version();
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

void PhysicsWorld::Impl::removeBody(Body& b) {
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
void PhysicsWorld::Impl::forgetBody(Body& b) {
    for (Collider* c : b.object().getAllInChildren<Collider>(true)) {
        if (c->body_ != &b || c->fixture_) continue;
        c->body_ = nullptr;
        attachCollider(*c);
    }
    flush();
}

void PhysicsWorld::Impl::attachCollider(Collider& c) {
    if (c.fixture_ || !c.wanted_ || colliderGone(c)) return;
    if (c.id_ == 0) c.id_ = ++lastColliderId;
    Body* b = resolveBody(c);
    c.body_ = b;
    if (b && !b->native_) return;  // waits until its body is in the world
    const Transform& t = c.transform();
    b2Body* nb;
    Pose pose;
    bool retry = false;  // a transform refused: the shape is tried again next step
    if (b) {
        nb = native(b->native_);
        pose = poseOf(b->transform());
    } else {
        pose = poseOf(t);
        if (Bad bad = check(pose); bad != Bad::None) {
            refuse(owner, Fault::BodyPose, &c.object(), bad);
            pose = {};
            retry = true;
        }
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
    if (Bad bad = worse(check(c.toBody_), checkOutline(o)); bad != Bad::None) {
        refuse(owner, Fault::Shape, &c.object(), bad);
        // Everything squeezed into the body's origin: a speck, which the
        // next good frame (never equal to this one) replaces.
        c.toBody_ = {0, 0, 0, 0, {}};
        o = c.outline(c.toBody_);
        retry = true;
    }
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
    c.syncedVersion_ = retry ? t.version() - 1 : t.version();
    c.index_ = static_cast<int>(colliders.size());
    colliders.push_back(&c);
    if (b) {
        b->colliders_.push_back(&c);
        applyMass(*b);
    }
}

void PhysicsWorld::Impl::detachCollider(Collider& c, bool flushNow) {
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
void PhysicsWorld::Impl::rewriteShape(Collider& c) {
    Collider::Outline o = c.outline(c.toBody_);
    if (Bad bad = worse(check(c.toBody_), checkOutline(o)); bad != Bad::None)
        return refuse(owner, Fault::Shape, &c.object(), bad);
    b2Fixture* f = native(c.fixture_);
    writeShape(o, f->GetShape());
    b2Body* nb = f->GetBody();
    nb->SetTransform(nb->GetPosition(), nb->GetAngle());  // refreshes the broad phase
    if (c.body_) applyMass(*c.body_);
    nb->SetAwake(true);
}

Pose PhysicsWorld::Impl::framePose(const Collider& c) const {
    return poseOf(c.body_ ? c.body_->transform() : c.transform());
}

void PhysicsWorld::Impl::reshapeCollider(Collider& c) {
    if (!c.fixture_) return;
    c.toBody_ = relativeTo(framePose(c), c.transform().world2D());
    c.keyValid_ = false;
    rewriteShape(c);
}

// What the write-back needs to know of a body's frame, read from its
// transform whenever code has moved it.
void PhysicsWorld::Impl::readFrame(Body& b, const Pose& pose) {
    const Transform& t = b.transform();
    Affine2 k = relativeTo(pose, t.world2D());
    if (check(k) != Bad::None) k = {};  // a transform physics refused: upright until it is good
    b.frame_[0] = k.a;
    b.frame_[1] = k.b;
    b.frame_[2] = k.c;
    b.frame_[3] = k.d;
    b.rigidAbove_ = rigidFrame(b.object().parent());
    b.z_ = std::isfinite(t.position().z) ? t.position().z : 0.f;
    b.mirrored_ = t.mirrored();
    b.carrier_ = bodyAbove(b.object());
}

void PhysicsWorld::Impl::syncBody(Body& b, float dt) {
    const Transform& t = b.transform();
    bool fresh = b.fresh_;
    b.fresh_ = false;
    if (t.version() == b.syncedVersion_) return;
    b2Body* nb = native(b.native_);
    Pose pose = poseOf(t);
    if (Bad bad = check(pose); bad != Bad::None) {
        // Tried again every step until the transform is good; a body physics
        // moves writes its last good pose back over it after the step.
        return refuse(owner, Fault::BodyPose, &b.object(), bad);
    }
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
bool PhysicsWorld::Impl::shapeKey(const Collider& c, std::array<float, 13>& k) {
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

void PhysicsWorld::Impl::syncCollider(Collider& c) {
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
    Pose pose = framePose(c);
    if (Bad bad = check(pose); bad != Bad::None) {
        // Tried again every step until the transform is good. A body's pose
        // is refused, and said, by the body itself.
        c.keyValid_ = false;
        if (c.ownBody_) refuse(owner, Fault::BodyPose, &c.object(), bad);
        return;
    }
    c.key_ = k;
    c.keyValid_ = simple;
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

void PhysicsWorld::Impl::preSync(float dt) {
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

void PhysicsWorld::Impl::postSync() {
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
        if (p == b->written_ && a == b->writtenAngle_ && t.version() == b->syncedVersion_) continue;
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

}  // namespace pb
