#pragma once

#include "services/PlayGamesManager.h"

namespace pb {

// The other phone platform's game service. This build does not talk to it, but
// the game reports to it at the same moments as to PlayGamesManager, so adding
// it later touches only this class.
class GameCenterManager {
  public:
    using AchievementID = PlayGamesManager::AchievementID;
    using LeaderboardID = PlayGamesManager::LeaderboardID;

    static void PostToLeaderboard(int newScore, LeaderboardID leaderboardID);
    static void UnlockAchievement(AchievementID achievementID);
};

}  // namespace pb
