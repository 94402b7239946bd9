#pragma once

#include <string>

#include "enemies/Enemy.h"

namespace pb {

class BoxCollider;

// The chemistry teacher: her reach is a long box far ahead of her. At the
// first school or box it meets she stops, holds a flask of poison for 3.5
// seconds and throws it in an arc, every 4 seconds while she keeps that target.
class EnemyHimichkaController : public Enemy {
  public:
    ObjectRef Weapon;   // the hand: the flask is held at its place and turn
    ObjectRef Weapon1;  // three effects: throwing (0), walking (1), victory (2)
    std::string poisonPrefab;
    Vec2 force;
    Ref<BoxCollider> triggerCollider;  // the reach
    bool finishedDamaging = true;
    ObjectRef currentPoison;
    bool keepPoisonAttached = false;
    int attacktimes = 0;
    RoutineId routine{};
    // How her reach is drawn: x offset r + reachAhead and width 2r + reachSpan
    // for r in [0, reachDraw], so that its near end stays put. The battle
    // tunes them to the width of its street (tuning "throwReach").
    float reachAhead = kReachOffset, reachSpan = kReachWidth, reachDraw = kReachDrawMax;

    bool FinishedDamaging() const { return finishedDamaging; }
    void setFinishedDamaging(bool v) { finishedDamaging = v; }

    void setTargetToDamage(SceneObject* value) override;
    void onCreate() override;
    void onStart() override;
    void contactStep(Collider& other) override;
    void onFrame() override;
    void stopDamaging() override;
    void winAnimation() override;

    Routine IAttack();

    static constexpr float kReachDrawMax = 3.3f;
    static constexpr float kReachOffset = 10, kReachWidth = 19.7f;
    static constexpr float kHoldSeconds = 3.5f, kAfterThrowSeconds = 0.5f;
    static constexpr float kSchoolForceMin = 24, kSchoolForceMax = 36, kSchoolForceY = 10;
    static constexpr float kBoxForceX = 35, kBoxForceY = 2;
    static constexpr float kBoxRadius = 0.2f;
    static constexpr float kShrinkWidth = 5, kShrinkOffset = 2.5f;

  private:
    // The effect of child i of Weapon1, if there is one.
    class Particles* effect(size_t i) const;
    // The flask drawn in her hand while she has none to throw.
    void showHandFlask(bool on);
};

}  // namespace pb
