/*
 * Both reports do nothing here: the arguments are dropped unread.
 */
#include "services/GameCenterManager.h"

namespace pb {

void GameCenterManager::PostToLeaderboard(int, LeaderboardID) {}

void GameCenterManager::UnlockAchievement(AchievementID) {}

}  // namespace pb
