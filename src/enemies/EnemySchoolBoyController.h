#pragma once

#include <string>

#include "enemies/Enemy.h"

namespace pb {

// The pupil: hits like the standard enemy, and when killed bursts into blood
// and a flying backpack, leaving no body behind.
class EnemySchoolBoyController : public Enemy {
  public:
    std::string schoolBoyBlood;  // the blood burst's template
    std::string backPackToThow;  // the backpack's template
    bool isMenu = false;         // shown outside the battle

    void onStart() override;
    void Die(bool Impact, bool Blood, bool Stamp) override;

    static constexpr float kBackpackTorque = 20;
    static constexpr float kBackpackX = 200, kBackpackY = 400;

  protected:
    void playHitSound() override;
};

}  // namespace pb
