#pragma once

namespace pb {

// The one way out of a battle that is over or cannot be played: back to the menu, where the
// player chooses again. A rejected level never shows its battle, so the load is immediate;
// callers that end a played battle darken the screen first.
class LeaveBattle {
  public:
    static void leave();
};

}  // namespace pb
