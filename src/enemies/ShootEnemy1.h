#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/LayerMask.h"

namespace pb {

class Collider;
class Enemy;
class EnemyBigController;

// The Big enemy's aim, on its hips: every frame it looks around for the bus
// or the nearest school within `radius` and at least `difference` ahead, and
// while it has one it stands, turns the hips at it, pulls the angry face and
// fires the minigun. A school it aims at also becomes the enemy's target, so
// the enemy's timed hitting wears it down.
class ShootEnemy1 : public Component {
  public:
    ObjectRef mainObject;                     // the enemy's root
    ObjectRef leftArm, rightArm;              // the arms of the walking pose
    ObjectRef minigun;                        // carries Minigun
    std::vector<Collider*> collisionsToShow;  // the last range query
    Ref<Enemy> logic;
    float startRotation = 0;  // the hips' own turn before the first frame
    ObjectRef bus;
    float radius = 4;
    float difference = 1.5f;
    bool isFrozen = false;
    Ref<EnemyBigController> enemyController;
    // Not the original rig's: the arms that hold the gun while it fires,
    // shown only then (the walking arms are hidden).
    ObjectRef aimArms;

    void onStart() override;
    void onFrame() override;
    // Switched off at death or victory: a dead gunner keeps no angry face.
    void onDisable() override;
    void Freeze(bool value) { isFrozen = value; }

    // What it aims at now: the bus, a school, or nullptr.
    SceneObject* RequiredTarget();
    // Whether `target` is far enough ahead of this enemy in its walking direction.
    bool FarEnoughAhead(const SceneObject& target) const;
    bool firing() const { return firing_; }

    static constexpr float kDifferenceMin = 1, kDifferenceMax = 2;
    static constexpr float kRadiusMin = 3, kRadiusMax = 5;

  private:
    void notFiring();
    void aimAt(const SceneObject& target);
    bool fromRight() const;
    LayerMask targetLayers() const;
    bool firing_ = false;
    LayerMask mask_ = LayerMask::none();
};

}  // namespace pb
