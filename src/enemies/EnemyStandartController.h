#pragma once

#include "enemies/Enemy.h"
#include "platform/render/AnimatorController.h"

namespace pb {

class BoxCollider;

// The standard enemy: a grown-up who walks to the first school in his way and
// beats it with one of his two weapons, chosen when he appears. The second
// weapon reaches about twice as far.
class EnemyStandartController : public Enemy {
  public:
    ControllerRef animator1, animator2;  // the animations of the two weapons
    ObjectRef weapon1, weapon2;          // both in the template
    Ref<BoxCollider> colliderToChange;   // the reach
    ObjectRef currentWeapon;             // set at creation

    void onCreate() override;
    void onStart() override;

    // Reach widths by weapon, world units.
    static constexpr float kReach1Min = 2, kReach1Max = 3;
    static constexpr float kReach2Min = 4.8f, kReach2Max = 5;
    static constexpr float kSpeedMin = 0.8f, kSpeedMax = 1.2f;

  protected:
    void playHitSound() override;
};

}  // namespace pb
