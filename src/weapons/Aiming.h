#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// Makes a toy projectile home: it picks the nearest live enemy no other toy
// is after, marks it (its name gets "TARGETED" and a marker sits on it) and
// flies straight at it, without gravity, for the rest of its life, even
// after the enemy has died. With no free enemy, or once its target is gone,
// it drops slowly.
class Aiming : public Component {
  public:
    float speed = 3;  // units per second; drawn by Aim
    bool isAiming = false;
    ObjectRef target;        // the enemy's root
    ObjectRef targetCenter;  // the object with the enemy's CheckCollision
    std::string AimTargetPrefab;
    ObjectRef currentAimTarget;
    float startPointX = 0;
    std::string nameBefore;

    void Aim();
    SceneObject* getClosestEnemy();
    void onFrame() override;
    void onDestroy() override;

    static constexpr const char* kMark = "TARGETED";
    static constexpr float kSpeedMin = 1, kSpeedMax = 3;
    static constexpr float kDropGravity = 0.2f;

  private:
    void face();
};

}  // namespace pb
