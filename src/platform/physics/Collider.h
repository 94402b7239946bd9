#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/NativeHandles.h"

namespace pb {

class Body;
class PhysicsWorld;

// The base of BoxCollider and CircleCollider. A collider belongs to the body
// on its own object or on the nearest parent; with none it is fixed in the
// world where its object is. Its physics layer is its object's layer. Under a
// mirrored or scaled parent the shape is mirrored and scaled with it.
// Disabling the component takes the shape out of the world.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // In the object's own units, like a child's local position.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider moves with; nullptr when it has none.
    Body* attachedBody() const { return body_; }
    int layer() const;
    bool inWorld() const { return fixture_ != nullptr; }
    bool overlapPoint(Vec2 worldPoint) const;

    void onEnable() override;
    void onDisable() override;

    // The shape in the frame of its body, made from the collider's own frame.
    struct Outline {
        bool circle = false;
        int count = 0;  // polygon corners
        Vec2 points[4];
        Vec2 center;
        float radius = 0;
    };

  protected:
    // Builds the outline, given the map from this object's local units to the
    // body's frame (rotation, scale and mirroring included).
    virtual Outline outline(const Affine2& toBody) const = 0;
    // A size or offset changed: rebuild the shape now.
    void shapeChanged();
    // Who hears of a refused number: the collider's world, or before it has
    // one the live engine's.
    PhysicsWorld* faultWorld() const;

  private:
    friend class PhysicsWorld;

    Vec2 offset_{};
    float friction_ = -1;  // below 0: the world's default
    float bounciness_ = -1;
    bool trigger_ = false;

    // Kept by the world.
    PhysicsWorld* world_ = nullptr;
    Body* body_ = nullptr;
    const SceneObject* parentSeen_ = nullptr;  // to notice re-parenting cheaply
    detail::NativeFixture* fixture_ = nullptr;
    detail::NativeBody* ownBody_ = nullptr;  // the fixed body of a collider without one
    Affine2 toBody_;
    uint32_t id_ = 0;      // 0 until numbered (made before the world: when it goes in)
    uint32_t serial_ = 0;  // bumps every time the shape goes into the world
    uint32_t syncedVersion_ = 0;
    uint64_t attachedStep_ = 0;
    int index_ = -1;
    bool wanted_ = false;          // enabled on an active object
    Vec2 boxLo_, boxHi_;           // tight bounds, as of the last trigger pass
    std::array<float, 13> key_{};  // what toBody_ was made from, when that is simple
    bool keyValid_ = false;
};

}  // namespace pb
