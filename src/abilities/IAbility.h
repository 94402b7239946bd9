#pragma once

#include "abilities/Abilities.h"

namespace pb {

// What the ability buttons ask of the bus: each bus carries one component
// that performs its three abilities. `succeed` says whether the ability was
// performed; a refused one costs the player nothing.
class IAbility {
  public:
    virtual ~IAbility() = default;
    virtual void ActivateAbility(Abilities ability, bool& succeed) = 0;
};

}  // namespace pb
