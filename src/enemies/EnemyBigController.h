#pragma once

#include "enemies/Enemy.h"

namespace pb {

// The Big enemy: a heavy gunner who takes no target by touch. The aim on his
// hips (ShootEnemy1) stops him and fires the minigun at the bus or a school
// in range ahead; a school he aims at becomes his target, which the timed
// hitting of every enemy then wears down.
class EnemyBigController : public Enemy {
  public:
    ObjectRef Hips;               // carries ShootEnemy1
    ObjectRef leftArm, rightArm;  // the arms of the walking pose
    ObjectRef idle, angry;        // the two faces

    void onCreate() override;
    void onStart() override;
    void contactStep(Collider&) override {}
    void winAnimation() override;

    // Shows (alpha 1) or hides (alpha 0) the idle or the angry face.
    void SetAlpha(bool active, bool isIdle);
    void setPartOfSchool(SceneObject* part) { setTargetToDamage(part); }

    static constexpr float kSpeedMin = 0.5f, kSpeedMax = 1;
};

}  // namespace pb
