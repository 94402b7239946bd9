#include "services/RankManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "prefs/PrefKeys.h"
#include "services/GameCenterManager.h"
#include "services/PlayGamesManager.h"

namespace pb {
namespace {

// (old, new]: the total was below the mark and is now at or above it.
bool crossed(int mark, int oldXP, int newXP) {
    return oldXP < mark && mark <= newXP;
}

}  // namespace

void RankManager::onCreate() {
    if (instance && instance != this) {
        object().scene().destroy(&object());
        return;
    }
    instance = this;
    object().dontDestroyOnLoad();
}

void RankManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void RankManager::AddXP(int amount) {
    const int oldXP = keys::currentXP.get();
    // The total is an int in the store: it saturates rather than wraps around.
    const int newXP = keys::currentXP.add(amount);

    // The rank moves only when a mark is crossed, so a store that was never
    // given a rank for its total (the first run's 0 and rank 1) stays as it is.
    bool anyCrossed = crossed(0, oldXP, newXP);
    for (int mark : kRankThresholds)
        anyCrossed = anyCrossed || crossed(mark, oldXP, newXP);
    if (anyCrossed) {
        int reached = static_cast<int>(std::count_if(kRankThresholds.begin(), kRankThresholds.end(),
                                                     [&](int mark) { return mark <= newXP; }));
        keys::currentRank.set(1 + reached);
    }

    if (crossed(kExperiencedXP, oldXP, newXP)) {
        PlayGamesManager::UnlockAchievement(PlayGamesManager::AchievementID::Experienced);
        GameCenterManager::UnlockAchievement(GameCenterManager::AchievementID::Experienced);
    }
    if (crossed(kLegendXP, oldXP, newXP)) {
        PlayGamesManager::UnlockAchievement(PlayGamesManager::AchievementID::Legend);
        GameCenterManager::UnlockAchievement(GameCenterManager::AchievementID::Legend);
    }
}

int RankManager::GetNextRankXP() {
    const int rank = keys::currentRank.get();
    if (rank < 1 || rank > kMaxRank) {
        Log::error("ERROR RANK");
        return -1;
    }
    return kRankThresholds[static_cast<size_t>(std::min(rank, kMaxRank - 1) - 1)];
}

}  // namespace pb
