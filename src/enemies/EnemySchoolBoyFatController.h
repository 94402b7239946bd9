#pragma once

#include <string>

#include "enemies/Enemy.h"

namespace pb {

// The fat pupil: runs fast, and blows himself up half a second after touching
// a school or a defence box, taking a chunk of it with him.
class EnemySchoolBoyFatController : public Enemy {
  public:
    std::string schoolBoyBlood;   // the blood burst's template
    std::string schoolExplosion;  // the explosion's template

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void contactStep(Collider& other) override;
    void Die(bool Impact, bool Blood, bool Stamp) override;

    // Starts the explosion (also for animation events).
    void Explode();
    Routine IExplode();

    static constexpr float kSpeedMin = 1.4f, kSpeedMax = 1.6f;
    static constexpr float kFuseSeconds = 0.5f;
};

}  // namespace pb
