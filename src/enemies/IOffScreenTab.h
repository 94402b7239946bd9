#pragma once

namespace pb {

// The off-screen indicator of an enemy (menus/tabManager, on the enemy's
// root). An enemy that dies, or is wiped out, takes its tab away through
// this; the menus sit above the enemies.
class IOffScreenTab {
  public:
    virtual ~IOffScreenTab() = default;
    virtual void deleteTab() = 0;
};

}  // namespace pb
