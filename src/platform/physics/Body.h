#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/NativeHandles.h"

namespace pb {

class Collider;
class PhysicsWorld;

enum class BodyType : uint8_t { Dynamic, Kinematic, Static };
// Force: a continuous push over the physics step (Δv = F·dt/m).
// Impulse: an instant change of momentum (Δv = J/m).
enum class ForceMode : uint8_t { Force, Impulse };

// A 2D rigid body on this object. Colliders on this object and on children
// without a body of their own belong to it. Dynamic bodies move by physics and
// write their pose to the transform after every step; kinematic and static
// bodies follow the transform (code and animation move them).
//
// Every setter works before the body is in the world (in a template) and
// while it is. Forces and torques need the body in the world.
class Body : public Component {
  public:
    enum Constraint : uint8_t {
        FreezeNone = 0,
        FreezePositionX = 1,
        FreezePositionY = 2,
        FreezeRotation = 4,
        FreezePosition = FreezePositionX | FreezePositionY,
        FreezeAll = FreezePosition | FreezeRotation,
    };

    explicit Body(BodyType type = BodyType::Dynamic) : type_(type) {}
    ~Body() override;

    BodyType type() const { return type_; }
    void setType(BodyType type);

    // World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // The velocity of the body's material at a world point.
    Vec2 pointVelocity(Vec2 worldPoint) const;

    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    // The mass does not follow the colliders' sizes: it is what is set here
    // (1 unless told). The colliders only give the centre and the inertia.
    float mass() const { return mass_; }
    void setMass(float mass);
    float inertia() const;
    Vec2 worldCenterOfMass() const;

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float d);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float d);

    // Any combination of Constraint bits. A fully frozen body stays where it
    // is (dynamic bodies still meet it); freezing zeroes the frozen motion.
    uint8_t constraints() const { return constraints_; }
    void setConstraints(uint8_t constraints);

    // A body that is not simulated stays in place and touches nothing.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    // Continuous collision against other moving bodies (fast projectiles).
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);

    // The colliders that make up the body in the world now.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    bool sleepingAllowed() const { return sleepingAllowed_; }
    void setSleepingAllowed(bool on);
    bool isSleeping() const;
    void sleep();
    void wakeUp();

    // The body's own pose in the world (after the last step, or the object's).
    Vec2 position() const;
    float rotation() const;

    // In the world now (enabled, on an active object, world present).
    bool inWorld() const { return native_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsWorld;
    void applyMotionState();

    BodyType type_;
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    uint8_t constraints_ = FreezeNone;
    bool simulated_ = true;
    bool continuous_ = false;
    bool sleepingAllowed_ = true;

    // Kept by the world.
    PhysicsWorld* world_ = nullptr;
    detail::NativeBody* native_ = nullptr;
    detail::NativeJoint* freezeJoint_ = nullptr;
    std::vector<Collider*> colliders_;
    uint32_t syncedVersion_ = 0;
    Vec2 written_{};  // the pose last written to (or read from) the transform
    float writtenAngle_ = 0;
    float z_ = 0;            // kept when the pose is written back
    bool mirrored_ = false;  // the object's mirroring, as last read from it
    Handle<Body> carrier_;   // the nearest body above, which carries this one along
    // Its frame as last read, in its own pose (scale and mirroring): with
    // rigidAbove_ (everything above only turns, mirrors and scales evenly),
    // its world frame after a turn is that turn times this.
    float frame_[4] = {1, 0, 0, 1};
    bool rigidAbove_ = false;
    float turn_ = 0;             // radians turned in the world in the last write-back...
    uint64_t turnStep_ = ~0ull;  // ...of this step
    int depth_ = 0;
    int index_ = -1;
    bool fresh_ = true;    // not stepped yet: a move before the first step jumps
    bool driven_ = false;  // moved by its transform in this step (kinematic)
};

}  // namespace pb
