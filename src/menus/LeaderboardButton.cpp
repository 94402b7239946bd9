#include "menus/LeaderboardButton.h"

#include "menus/Buttons.h"
#include "progression/BusMenu.h"
#include "services/PlayGamesManager.h"

namespace pb {

void LeaderboardButton::onTouchReleasedAsButton() {
    // While a choice is under way (a battle loading) the menu holds still.
    if (!Buttons::AbleToClick) return;
    if (BusMenu* b = busMenu.get(); b && b->isSlowMotion) b->ExitSlowMotion();
    PlayGamesManager::ShowLeaderboardUI();
}

}  // namespace pb
