#pragma once

#include "abilities/IAbility.h"
#include "platform/engine/Component.h"

namespace pb {

// The abilities of bus 2. Until their effects are built every slot is
// refused (with one line), so the buttons, prices and cooldowns can already
// be played: a refused ability costs nothing and starts no cooldown.
class Abilities2 : public Component, public IAbility {
  public:
    // Read when an enemy dies: a kill heals the bus, a kill pays energy.
    // Cleared when the component starts, so they never outlive a battle.
    static inline bool HealthForKilling = false;
    static inline bool AdditionalRewardOn = false;

    void onCreate() override;
    void ActivateAbility(Abilities ability, bool& succeed) override;
};

}  // namespace pb
