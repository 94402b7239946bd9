#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/NativeHandles.h"

namespace pb {

class Body;
class PhysicsWorld;

// A revolute joint holding this object's body to a connected body (or to a
// fixed point in the world when none is given). Angles are relative to the
// pose the two bodies had when the joint was made; under a mirrored parent
// the limits and the motor turn with the mirror, so a knee bends the same
// way on an enemy facing left. Disabling the component frees the limb.
//
// Limbs that should not spin freely: enable the motor with speed 0 and a
// small maximum torque, which acts as joint friction.
class Hinge : public Component {
  public:
    Hinge() = default;
    ~Hinge() override;

    Body* connectedBody() const;
    // nullptr: hold to the world.
    void setConnectedBody(Body* body);

    // In this object's local units.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a);
    // In the connected object's local units; only used when auto-configure is
    // off (by default the connected anchor is wherever the anchor is at the
    // moment the joint is made).
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 a);
    bool autoConfigureConnectedAnchor() const { return autoConnected_; }
    void setAutoConfigureConnectedAnchor(bool on);

    bool useLimits() const { return useLimits_; }
    float lowerAngle() const { return lower_; }
    float upperAngle() const { return upper_; }
    // Degrees; lower <= upper.
    void setLimits(float lowerDegrees, float upperDegrees);
    void setUseLimits(bool on);

    bool useMotor() const { return useMotor_; }
    float motorSpeed() const { return motorSpeed_; }
    float maxMotorTorque() const { return maxMotorTorque_; }
    void setMotor(float speedDegreesPerSecond, float maxTorque);
    void setUseMotor(bool on);

    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    // The joint exists (both bodies are in the world).
    bool jointed() const { return native_ != nullptr; }
    // Degrees, relative to the pose at creation; 0 when not jointed.
    float jointAngle() const;
    // World positions of the two ends of the pin; they drift apart only when
    // the joint is stretched.
    Vec2 worldAnchor() const;
    Vec2 connectedWorldAnchor() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    void rebuild();

    Handle<Body> connected_;
    bool hasConnected_ = false;
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoConnected_ = true;
    bool useLimits_ = false;
    float lower_ = 0, upper_ = 0;
    bool useMotor_ = false;
    float motorSpeed_ = 0, maxMotorTorque_ = 0;
    bool enableCollision_ = false;

    // Kept by the world.
    PhysicsWorld* world_ = nullptr;
    detail::NativeJoint* native_ = nullptr;
    bool mirrored_ = false;  // as made: limits and motor are mirrored
    bool wanted_ = false;
};

}  // namespace pb
