#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The ability buttons of the battle: choosing and activating one of the bus's
// three abilities. The count of activations in this battle is read by the
// results screen (a level won without any earns HARDCORE).
class SelectAbility : public Component {
  public:
    static inline int TimesAbilityActivated = 0;
};

}  // namespace pb
