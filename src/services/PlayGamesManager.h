#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/services/LocalGameService.h"

namespace pb {

// The one bridge between the game and the game service: signs the player in,
// forwards achievement unlocks and leaderboard scores, and opens the
// leaderboard screen. Every call is fire-and-forget; the service's answers only
// produce log lines (and the screen), so gameplay never depends on them.
// One instance lives across scene loads; the static operations work whether or
// not it exists.
class PlayGamesManager : public Component {
  public:
    enum class AchievementID {
        WealtyPerson = 0,
        Experienced = 1,
        Legend = 2,
        Killer = 3,
        Beginning = 4,
        Amateur = 5,
        Skilled = 6,
        PRO = 7,
        Surviver1 = 8,
        Surviver2 = 9,
        Surviver3 = 10,
        UltimateSurviver = 11,
        Trader1 = 12,
        Trader2 = 13,
        UltimateTrader = 14,
    };
    enum class LeaderboardID { MAXWAVESPASSED = 0, TOTALENEMIESKILLED = 1 };

    static constexpr int kAchievementCount = 15;
    static constexpr int kLeaderboardCount = 2;

    static inline PlayGamesManager* instance = nullptr;

    // An achievement the progress store can still show to be earned: the
    // integer under `key` is at least `atLeast`. Nothing is queued while the
    // player is signed out, so these are reported again at every sign-in.
    struct StoredAchievement {
        AchievementID achievement = AchievementID::WealtyPerson;
        std::string key;
        int atLeast = 0;
    };
    std::vector<StoredAchievement> reportAtSignIn;  // scene data, from the data folder
    // Reports every achievement of reportAtSignIn that the store shows.
    void ReportStoredAchievements() const;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    static void AuthenticateUser();
    static bool IsAuthenticated();
    static void PostToLeaderboard(int64_t newScore, LeaderboardID leaderboardID);
    static void UnlockAchievement(AchievementID achievementID);
    static void ShowLeaderboardUI();

    // The identifiers configured for this game on the service, and the enum
    // names (used by --state); empty for values outside the enumerations.
    static std::string achievementIdentifier(AchievementID id);
    static std::string leaderboardIdentifier(LeaderboardID id);
    static std::string achievementName(AchievementID id);
    static std::string leaderboardName(LeaderboardID id);
    // The achievement of that enum name, if any.
    static std::optional<AchievementID> achievementNamed(std::string_view name);
    // The client's default configuration: every identifier with its title.
    static LocalGameService::Config defaultConfiguration();

    // For --state: whether the player is signed in, the unlocked achievements
    // (by name, with the date of unlock) and the best score of each board.
    static nlohmann::json stateJson();

  private:
    static LocalGameService* service();
};

}  // namespace pb
