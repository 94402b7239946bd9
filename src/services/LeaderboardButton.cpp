/*
 * Releasing the button first ends a running slow motion in the menu, then opens the leaderboard.
 */
#include "services/LeaderboardButton.h"

#include "progression/BusMenu.h"
#include "services/PlayGamesManager.h"

namespace pb {

void LeaderboardButton::onTouchReleasedAsButton() {
    if (BusMenu* b = busMenu.get(); b && b->isSlowMotion) b->ExitSlowMotion();
    PlayGamesManager::ShowLeaderboardUI();
}

}  // namespace pb
