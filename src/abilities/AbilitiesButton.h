#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The menu button that opens a bus's abilities tab. While a tab is open the
// menu's carousels hold still.
class AbilitiesButton : public Component {
  public:
    static inline bool IsAllowedToScroll = true;
};

}  // namespace pb
