/*
 * Keeps a hinge's settings and passes them to a Box2D revolute joint that the world adds and
 * removes. Limits and motor settings are changed on the live joint, while a new connected body,
 * anchor or collision flag goes through rebuild, which replaces it. Setters store their value
 * first, so they also work while there is no joint. Angles are in degrees here and in radians in
 * the joint, with the sign turned when the hinge was made mirrored.
 */
#include "platform/physics/Hinge.h"

#include "platform/engine/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Native.h"
#include "platform/physics/PhysicsFaults.h"
#include "platform/physics/PhysicsWorld.h"

namespace pb {

using namespace detail;

namespace {
b2RevoluteJoint* revolute(NativeJoint* j) {
    return static_cast<b2RevoluteJoint*>(native(j));
}

// Who hears of a refused number: the hinge's world, or before it has one the
// live engine's.
PhysicsWorld* reporter(PhysicsWorld* world) {
    return world ? world : PhysicsWorld::current();
}
}  // namespace

Hinge::~Hinge() {
    // A hinge can be wanted while it has no joint, so testing native_ alone would skip the
    // removal.
    if (world_ && (native_ || wanted_)) world_->removeHinge(*this);
}

void Hinge::onEnable() {
    world_ = PhysicsWorld::find(engine());
    if (!world_) {
        Log::error("No physics world: the hinge of '" + object().name + "' is not simulated");
        return;
    }
    world_->addHinge(*this);
}

void Hinge::onDisable() {
    if (world_) world_->removeHinge(*this);
}

void Hinge::rebuild() {
    // A new joint takes the bodies' present pose as its rest angle.
    if (world_ && wanted_) {
        world_->removeHinge(*this);
        world_->addHinge(*this);
    }
}

Body* Hinge::connectedBody() const {
    return connected_.get();
}

void Hinge::setConnectedBody(Body* body) {
    connected_ = body;
    // Tells a hinge to the world from one whose connected body has gone: the handle gives nullptr
    // in both cases.
    hasConnected_ = body != nullptr;
    rebuild();
}

void Hinge::setAnchor(Vec2 a) {
    if (Bad bad = check(a); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::HingeAnchor, &object(), bad);
    anchor_ = a;
    rebuild();
}

void Hinge::setConnectedAnchor(Vec2 a) {
    if (Bad bad = check(a); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::HingeAnchor, &object(), bad);
    connectedAnchor_ = a;
    // With auto-configure on the value is only stored, so the joint keeps its rest angle.
    if (!autoConnected_) rebuild();
}

void Hinge::setAutoConfigureConnectedAnchor(bool on) {
    autoConnected_ = on;
    rebuild();
}

void Hinge::setLimits(float lowerDegrees, float upperDegrees) {
    if (Bad bad = worse(check(lowerDegrees), check(upperDegrees)); bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::HingeLimits, &object(), bad);
    lower_ = std::min(lowerDegrees, upperDegrees);
    upper_ = std::max(lowerDegrees, upperDegrees);
    if (!native_) return;
    float sign = mirrored_ ? -1.f : 1.f;
    float lo = lower_ * kDegToRad * sign, hi = upper_ * kDegToRad * sign;
    // Mirroring negates the limits and so swaps their order: -10 and 45 become 10 and -45. Box2D
    // needs lower <= upper, so they are sorted again into -45 and 10.
    revolute(native_)->SetLimits(std::min(lo, hi), std::max(lo, hi));
}

void Hinge::setUseLimits(bool on) {
    useLimits_ = on;
    if (native_) revolute(native_)->EnableLimit(on);
}

void Hinge::setMotor(float speedDegreesPerSecond, float maxTorque) {
    if (Bad bad = worse(check(speedDegreesPerSecond), check(maxTorque, kMaxForce));
        bad != Bad::None)
        return PhysicsWorld::refuse(reporter(world_), Fault::HingeMotor, &object(), bad);
    motorSpeed_ = speedDegreesPerSecond;
    // The check looks at the magnitude only, so a negative torque gets here and becomes 0.
    maxMotorTorque_ = std::max(maxTorque, 0.f);
    if (!native_) return;
    float sign = mirrored_ ? -1.f : 1.f;
    revolute(native_)->SetMotorSpeed(motorSpeed_ * kDegToRad * sign);
    revolute(native_)->SetMaxMotorTorque(maxMotorTorque_);
}

void Hinge::setUseMotor(bool on) {
    useMotor_ = on;
    if (native_) revolute(native_)->EnableMotor(on);
}

void Hinge::setEnableCollision(bool on) {
    enableCollision_ = on;
    rebuild();
}

float Hinge::jointAngle() const {
    if (!native_) return 0;
    // The same sign as in setLimits, so the angle can be compared with lower_ and upper_ under a
    // mirror too.
    return revolute(native_)->GetJointAngle() * kRadToDeg * (mirrored_ ? -1.f : 1.f);
}

Vec2 Hinge::worldAnchor() const {
    return native_ ? fromB2(native(native_)->GetAnchorB()) : transform().toWorld2D(anchor_);
}

Vec2 Hinge::connectedWorldAnchor() const {
    if (native_) return fromB2(native(native_)->GetAnchorA());
    if (!autoConnected_) {
        if (Body* b = connected_.get()) return b->transform().toWorld2D(connectedAnchor_);
        // With no body set the connected anchor is already a world point. If a body was set but
        // has gone, its local units mean nothing, and the hinge's own anchor is used.
        if (!hasConnected_) return connectedAnchor_;
    }
    return worldAnchor();
}

}  // namespace pb
