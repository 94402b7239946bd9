#pragma once

#include "abilities/IAbility.h"
#include "platform/engine/Component.h"

namespace pb {

// The abilities of bus 1. Until their effects are built every slot is
// refused (with one line), so the buttons, prices and cooldowns can already
// be played: a refused ability costs nothing and starts no cooldown.
class Abilities1 : public Component, public IAbility {
  public:
    void ActivateAbility(Abilities ability, bool& succeed) override;
};

}  // namespace pb
