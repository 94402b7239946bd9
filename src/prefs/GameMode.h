#pragma once

#include <string_view>

namespace pb {

// The mode of the next or running battle, as "currentMode" stores it. Until
// the opening film or a mode button has chosen one, it is neither.
class GameMode {
  public:
    static constexpr std::string_view Campaign = "Campaign";
    static constexpr std::string_view Deathmatch = "Deathmatch";

    static bool isCampaign();
    static bool isDeathmatch();
    static bool isChosen();
    static void setCampaign();
    static void setDeathmatch();
};

}  // namespace pb
