#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The abilities of bus 2. Two of its effects are paid out by the kills
// themselves: while they run, each kill heals the bus or brings energy.
class Abilities2 : public Component {
  public:
    // Each kill adds to the bus's health.
    static inline bool HealthForKilling = false;
    // Each kill adds to the energy count.
    static inline bool AdditionalRewardOn = false;

    // Neither effect outlives the battle that started it.
    void onStart() override;
};

}  // namespace pb
