#pragma once

namespace pb {

// Leaves the battle for the menu, for a battle that cannot go on. There is no
// menu scene to go to yet, so for now leaving ends the run with status 1: a
// headless run that could not play its battle tells whoever started it.
class LeaveBattle {
  public:
    static void leave();
};

}  // namespace pb
