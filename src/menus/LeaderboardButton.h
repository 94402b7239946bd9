#pragma once

#include "platform/engine/Component.h"

namespace pb {

class BusMenu;

// The menu button that opens the game service's leaderboards.
class LeaderboardButton : public Component {
  public:
    Ref<BusMenu> busMenu;

    void onTouchReleasedAsButton() override;
};

}  // namespace pb
