/*
 * Wraps a Box2D body as a component whose settings outlive the native body. Setters check their
 * number first, store it, and pass it on when a native body exists; with none, the stored fields
 * and the transform answer the getters. Enabling looks up the physics world and hands the body to
 * it, and disabling takes it out again. Type and freeze flags are applied together, because a
 * dynamic body with everything frozen runs as a kinematic one. Angles and spins are in degrees
 * here and in radians in Box2D.
 */
#include "platform/physics/Body.h"

#include "platform/engine/Log.h"
#include "platform/physics/Native.h"
#include "platform/physics/PhysicsFaults.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {

using namespace detail;

namespace {
// Who hears of a refused number: the body's world, or before it has one the
// live engine's.
PhysicsWorld* reporter(PhysicsWorld* world) {
    return world ? world : PhysicsWorld::current();
}

// Drops the velocity along frozen axes: (3, 4) with FreezePositionX becomes (0, 4).
b2Vec2 withoutFrozen(Vec2 v, uint8_t constraints) {
    if (constraints & Body::FreezePositionX) v.x = 0;
    if (constraints & Body::FreezePositionY) v.y = 0;
    return toB2(v);
}
}  // namespace

Body::~Body() {
    // The engine always disables a component before freeing it; this only
    // guards against a body freed some other way.
    if (world_ && native_) world_->removeBody(*this);
}

// Without a world, world_ stays null and the component keeps working on its stored values.
void Body::onEnable() {
    world_ = PhysicsWorld::find(engine());
    if (!world_) {
        Log::error("No physics world: the body of '" + object().name + "' is not simulated");
        return;
    }
    world_->addBody(*this);
}

void Body::onDisable() {
    if (world_) world_->removeBody(*this);
}

void Body::onDestroy() {
    if (world_) world_->forgetBody(*this);
}

// Needs a native body and a world, so callers test native_ first. Derives the Box2D type from
// type_ and constraints_, then brings velocity, mass and freezing in line with it.
void Body::applyMotionState() {
    b2Body* nb = native(native_);
    b2BodyType want;
    switch (type_) {
        case BodyType::Static:
            want = b2_staticBody;
            break;
        case BodyType::Kinematic:
            want = b2_kinematicBody;
            break;
        default:
            // With both position axes and the rotation frozen nothing may move the body, and a
            // kinematic body ignores forces and contacts. Freeing any one of them makes it dynamic
            // again.
            want = (constraints_ & FreezeAll) == FreezeAll ? b2_kinematicBody : b2_dynamicBody;
    }
    // SetType and SetFixedRotation make Box2D recompute the mass from the fixtures, so applyMass
    // has to come after both.
    if (nb->GetType() != want) nb->SetType(want);
    nb->SetFixedRotation(want == b2_dynamicBody && (constraints_ & FreezeRotation));
    if (want == b2_dynamicBody) {
        nb->SetLinearVelocity(withoutFrozen(fromB2(nb->GetLinearVelocity()), constraints_));
        if (constraints_ & FreezeRotation) nb->SetAngularVelocity(0);
    } else if (want == b2_kinematicBody && type_ == BodyType::Dynamic) {
        nb->SetLinearVelocity(b2Vec2_zero);
        nb->SetAngularVelocity(0);
    }
    world_->applyMass(*this);
    world_->rebuildFreeze(*this);
    // A sleeping body would not react to its new type or constraints until something else woke it.
    nb->SetAwake(true);
}

void Body::setType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (native_) applyMotionState();
}

void Body::setConstraints(uint8_t constraints) {
    // Bits outside FreezeAll are dropped first, so they cannot make equal constraints look
    // different.
    constraints &= FreezeAll;
    if (constraints == constraints_) return;
    constraints_ = constraints;
    // The stored velocities are cleared as well, so a frozen part does not keep an old speed while
    // there is no native body.
    if (constraints_ & FreezePositionX) velocity_.x = 0;
    if (constraints_ & FreezePositionY) velocity_.y = 0;
    if (constraints_ & FreezeRotation) angularVelocity_ = 0;
    if (native_) applyMotionState();
}

Vec2 Body::velocity() const {
    return native_ ? fromB2(native(native_)->GetLinearVelocity()) : velocity_;
}

// A refused value leaves the old velocity in place. Components along frozen axes are zeroed before
// storing, so asking for (3, 4) with Y frozen gives (3, 0).
void Body::setVelocity(Vec2 v) {
    if (Bad bad = check(v); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::Velocity, &object(), bad);
    if (constraints_ & FreezePositionX) v.x = 0;
    if (constraints_ & FreezePositionY) v.y = 0;
    velocity_ = v;
    if (!native_) return;
    b2Body* nb = native(native_);
    if (nb->GetType() == b2_staticBody) return;
    // Kinematic in Box2D but not by type_ means fully frozen; a velocity set here would make it
    // drift.
    if (nb->GetType() == b2_kinematicBody && type_ != BodyType::Kinematic) return;  // frozen
    nb->SetLinearVelocity(toB2(v));
    nb->SetAwake(true);
}

float Body::angularVelocity() const {
    return native_ ? native(native_)->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
    if (Bad bad = check(degreesPerSecond); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::AngularVelocity, &object(), bad);
    // A frozen rotation turns the request into 0 rather than refusing it.
    if (constraints_ & FreezeRotation) degreesPerSecond = 0;
    angularVelocity_ = degreesPerSecond;
    if (!native_) return;
    b2Body* nb = native(native_);
    if (nb->GetType() == b2_staticBody) return;
    if (nb->GetType() == b2_kinematicBody && type_ != BodyType::Kinematic) return;
    nb->SetAngularVelocity(degreesPerSecond * kDegToRad);
    nb->SetAwake(true);
}

Vec2 Body::pointVelocity(Vec2 worldPoint) const {
    // With no native body the spin is left out and the whole body is taken to move at the stored
    // velocity.
    if (!native_) return velocity_;
    return fromB2(native(native_)->GetLinearVelocityFromWorldPoint(toB2(worldPoint)));
}

// The number is checked before native_, so a bad force is reported even when there is no body to
// push. A force with no native body is not kept for later, and static, kinematic and fully frozen
// bodies ignore it.
void Body::addForce(Vec2 force, ForceMode mode) {
    if (Bad bad = check(force, kMaxForce); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::Force, &object(), bad);
    if (!native_) return;
    b2Body* nb = native(native_);
    if (nb->GetType() != b2_dynamicBody) return;
    // A force acts over the next step, while an impulse changes the velocity at once. The true
    // wakes a sleeping body, which would otherwise ignore the push.
    if (mode == ForceMode::Force)
        nb->ApplyForceToCenter(toB2(force), true);
    else
        nb->ApplyLinearImpulseToCenter(toB2(force), true);
}

void Body::addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    // The force and the point are judged together, so one bad call makes one report.
    if (Bad bad = worse(check(force, kMaxForce), check(worldPoint)); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::Force, &object(), bad);
    if (!native_) return;
    b2Body* nb = native(native_);
    if (nb->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode::Force)
        nb->ApplyForce(toB2(force), toB2(worldPoint), true);
    else
        nb->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
}

void Body::addTorque(float torque, ForceMode mode) {
    if (Bad bad = check(torque, kMaxForce); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::Torque, &object(), bad);
    if (!native_) return;
    b2Body* nb = native(native_);
    if (nb->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode::Force)
        nb->ApplyTorque(torque, true);
    else
        nb->ApplyAngularImpulse(torque, true);
}

void Body::setMass(float mass) {
    if (Bad bad = checkPositive(mass, kMaxMass); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::Mass, &object(), bad);
    // Accepted masses below 0.0001 are raised to it, which keeps the mass well away from zero.
    mass_ = std::max(mass, 1e-4f);
    if (native_) world_->applyMass(*this);
}

float Body::inertia() const {
    if (!native_) return 0;
    const b2Body* nb = native(native_);
    b2Vec2 c = nb->GetLocalCenter();
    // Box2D gives the inertia about the body's origin. Taking off mass times squared distance
    // moves it to the centre of mass: 20 with mass 2 and centre (3, 0) gives 20 - 2 * 9 = 2.
    return nb->GetInertia() - nb->GetMass() * b2Dot(c, c);
}

Vec2 Body::worldCenterOfMass() const {
    return native_ ? fromB2(native(native_)->GetWorldCenter()) : position();
}

void Body::setGravityScale(float scale) {
    if (Bad bad = check(scale); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::GravityScale, &object(), bad);
    gravityScale_ = scale;
    if (!native_) return;
    native(native_)->SetGravityScale(scale);
    // Changing the scale does not wake a body in Box2D, so a resting one would hang where it is.
    native(native_)->SetAwake(true);
}

void Body::setLinearDamping(float d) {
    if (Bad bad = check(d); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::Damping, &object(), bad);
    // An accepted negative value is stored as 0, as negative damping would speed the body up.
    linearDamping_ = std::max(d, 0.f);
    if (native_) native(native_)->SetLinearDamping(linearDamping_);
}

void Body::setAngularDamping(float d) {
    if (Bad bad = check(d); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::Damping, &object(), bad);
    angularDamping_ = std::max(d, 0.f);
    if (native_) native(native_)->SetAngularDamping(angularDamping_);
}

void Body::setSimulated(bool on) {
    if (on == simulated_) return;
    simulated_ = on;
    // Switched off, its contacts end after the next step.
    if (native_) native(native_)->SetEnabled(on);
}

void Body::setContinuous(bool on) {
    continuous_ = on;
    if (native_) native(native_)->SetBullet(on);
}

void Body::setSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    if (native_) native(native_)->SetSleepingAllowed(on);
}

bool Body::isSleeping() const {
    return native_ && !native(native_)->IsAwake();
}

void Body::sleep() {
    if (native_) native(native_)->SetAwake(false);
}

void Body::wakeUp() {
    if (native_) native(native_)->SetAwake(true);
}

// While a native body exists its position is the answer, even where the transform differs.
Vec2 Body::position() const {
    return native_ ? fromB2(native(native_)->GetPosition()) : transform().position2D();
}

float Body::rotation() const {
    return native_ ? native(native_)->GetAngle() * kRadToDeg : transform().rotation2D();
}

}  // namespace pb
