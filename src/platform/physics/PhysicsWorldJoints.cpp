// Hinges, and the joints that hold a body frozen along an axis.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace pb {

using namespace detail;

// Builds and destroys two kinds of joint, hinges and the freeze joints that tie a body to the
// ground, and keeps their owners' pointers in step. A joint's user data leads back to its owner,
// the low bit telling a Body from a Hinge. Box2D calls SayGoodbye when destroying a body takes its
// joints along, but not for a direct DestroyJoint, so the other paths clear the owner's pointer
// themselves. A hinge that cannot be made yet, or loses its joint while still wanted, waits in
// pendingHinges for retryHinges.
void PhysicsWorld::Impl::SayGoodbye(b2Joint* j) {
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

void PhysicsWorld::Impl::rebuildFreeze(Body& b) {
    if (!b.native_) return;
    b2Body* nb = native(b.native_);
    // The old joint goes before any early return, so a body that is no longer dynamic or no longer
    // frozen in position ends up with none.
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
    // Both axes frozen: a revolute joint pins the centre of mass and leaves turning to the
    // fixed-rotation flag.
    if (pos == Body::FreezePosition) {
        b2RevoluteJointDef d;
        d.Initialize(ground, nb, at);
        // This is the axis left free: freezing X gives (0, 1), so the body can still move up and
        // down.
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
            // Unlike the prismatic joint, a wheel joint lets the body turn while its centre stays
            // on the axis.
            b2WheelJointDef d;
            d.Initialize(ground, nb, at, axis);
            d.userData.pointer = freezeTag(&b);
            j = world.CreateJoint(&d);
        }
    }
    b.freezeJoint_ = opaque(j);
}

void PhysicsWorld::Impl::detachJoint(b2Joint* j) {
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

void PhysicsWorld::Impl::addPending(Hinge* h) {
    if (std::find(pendingHinges.begin(), pendingHinges.end(), h) == pendingHinges.end())
        pendingHinges.push_back(h);
}

bool PhysicsWorld::Impl::makeHinge(Hinge& h) {
    if (h.native_) return true;
    Body* self = resolveBody(h);
    if (!self || !self->native_) return false;
    Body* other = h.connected_.get();
    // Tells a lost partner from none at all; without this the hinge would be fixed to the ground
    // instead.
    if (h.hasConnected_ && !other) return false;  // its partner is gone for good
    if (other && !other->native_) return false;
    if (other == self) {
        Log::error("The hinge of '" + h.object().name + "' is joined to its own body");
        // With the flag set and the handle empty, later retries stop at the lost-partner test
        // above, before reaching this message.
        h.hasConnected_ = true;
        h.connected_.reset();  // never made; reported once
        return false;
    }
    b2Body* bB = native(self->native_);
    b2Body* bA = other ? native(other->native_) : ground;
    const Transform& ht = h.transform();
    Vec2 anchor = ht.toWorld2D(h.anchor_);
    Vec2 connected = anchor;
    // Without a partner the connected anchor is already a world point, so it is used as it stands.
    if (!h.autoConnected_)
        connected = other ? other->transform().toWorld2D(h.connectedAnchor_) : h.connectedAnchor_;
    // Poses from the transforms: the bodies are moved there before the next step.
    Pose pB = poseOf(self->transform());
    Pose pA = other ? poseOf(other->transform()) : Pose{};
    if (Bad bad = worse(worse(check(anchor), check(connected)), worse(check(pA), check(pB)));
        bad != Bad::None) {
        refuse(owner, Fault::HingeAnchor, &h.object(), bad);
        return false;  // tried again every step until the transforms are good
    }
    b2RevoluteJointDef d;
    d.bodyA = bA;
    d.bodyB = bB;
    d.localAnchorA = toB2(toPoseFrame(pA, connected));
    d.localAnchorB = toB2(toPoseFrame(pB, anchor));
    // Makes the present pose the zero of the joint angle, from which the limits count: angles of
    // 0.2 and 0.5 give a reference of 0.3.
    d.referenceAngle = pB.angle - pA.angle;
    h.mirrored_ = ht.mirrored();
    float sign = h.mirrored_ ? -1.f : 1.f;
    float lo = h.lower_ * kDegToRad * sign, hi = h.upper_ * kDegToRad * sign;
    d.enableLimit = h.useLimits_;
    // Mirroring swaps the order of the limits: -30 and 60 become 30 and -60, and Box2D needs the
    // lower one first.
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

void PhysicsWorld::Impl::retryHinges() {
    if (pendingHinges.empty()) return;
    // makeHinge must not touch pendingHinges, since erase_if is walking it; queueing is left to
    // its callers.
    std::erase_if(pendingHinges, [&](Hinge* h) { return makeHinge(*h); });
}

void PhysicsWorld::addHinge(Hinge& h) {
    h.wanted_ = true;
    if (!impl_->makeHinge(h)) impl_->addPending(&h);
}

void PhysicsWorld::removeHinge(Hinge& h) {
    // Cleared first, so that no later loss of the joint can queue this hinge again.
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
