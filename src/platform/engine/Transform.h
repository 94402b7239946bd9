#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace pb {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent.
// Rotation is Euler angles in degrees applied z, then x, then y. Only the x-y
// projection reaches drawing and physics; half a turn about y mirrors.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEuler() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalEuler(Vec3 degrees);
    void setLocalScale(Vec3 s);
    void setLocalRotationZ(float degrees) {
        setLocalEuler({localEuler_.x, localEuler_.y, degrees});
    }

    // World values, derived through the parents.
    Vec3 position() const { return world().offset; }
    Vec2 position2D() const { return world().offset.xy(); }
    // Moves the object so that its world position is p; children come along.
    void setPosition(Vec3 p);
    void setPosition2D(Vec2 p) { setPosition({p.x, p.y, position().z}); }

    // The angle of the object's projected x axis in the x-y plane, degrees.
    float rotation2D() const;
    // Turns the object about the world z axis (through its own origin).
    void rotateWorld2D(float degrees);
    // Sets the projected angle to `degrees`, keeping mirroring and scale.
    void setRotation2D(float degrees) { rotateWorld2D(degrees - rotation2D()); }
    // True when the projection is mirrored (turned half a turn about y, or a
    // negative scale somewhere above).
    bool mirrored() const { return world2D().mirrored(); }
    // Uniform world scale along the projected x axis, as drawing sees it.
    Vec2 scale2D() const;

    // World directions of the local axes.
    Vec3 right() const;
    Vec3 up() const;
    // Moves along the object's own axes (the world direction of each local axis).
    void translateSelf(Vec3 delta);
    void translateWorld(Vec3 delta) { setPosition(position() + delta); }

    const Affine& world() const;
    Affine local() const;
    Affine2 world2D() const;
    Vec2 toWorld2D(Vec2 localPoint) const { return world2D().apply(localPoint); }
    Vec2 toLocal2D(Vec2 worldPoint) const;

    // Increments on every change that moves the object in the world (its own or
    // a parent's), so that physics and drawing can notice moves made by code.
    uint32_t version() const { return version_; }

    SceneObject& owner() const { return owner_; }

  private:
    friend class SceneObject;
    void markDirty();

    SceneObject& owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_;
    mutable bool dirty_ = true;
    uint32_t version_ = 0;
};

}  // namespace pb
