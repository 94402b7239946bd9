#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The bus shown on the main menu. Touched, it will fire its weapon in slow
// motion; the menu's buttons end that slow motion first.
class BusMenu : public Component {
  public:
    bool isSlowMotion = false;

    // Back to normal time, if the showcase slowed it.
    void ExitSlowMotion();
};

}  // namespace pb
