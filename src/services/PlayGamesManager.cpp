/*
 * Translates the game's achievement and leaderboard enums into the service's identifiers and
 * passes the reports on. Two constant tables, indexed by enum value, feed the reports, the names
 * and the service's configuration alike. Signing in configures the service first, and a successful
 * answer sends the stored achievements down the same unlock path as gameplay. Reports made while
 * signed out are dropped with a log line. The static operations reach the service through Engine,
 * not through the component, whose instance brings the start-up sign-in and the list of stored
 * achievements.
 */
#include "services/PlayGamesManager.h"

#include <array>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "prefs/PrefKeys.h"
#include "services/LeaderboardOverlay.h"

namespace pb {
namespace {

struct Configured {
    const char* name;        // the enum value's name
    const char* identifier;  // what the service knows it by
    const char* title;       // what its screens show
};

// In enum order.
constexpr std::array<Configured, PlayGamesManager::kAchievementCount> kAchievements{{
    {"WealtyPerson", "parabus.achievement.wealthy_person", "Wealthy Person"},
    {"Experienced", "parabus.achievement.experienced", "Experienced"},
    {"Legend", "parabus.achievement.legend", "Legend"},
    {"Killer", "parabus.achievement.killer", "Killer"},
    {"Beginning", "parabus.achievement.beginning", "Beginning"},
    {"Amateur", "parabus.achievement.amateur", "Amateur"},
    {"Skilled", "parabus.achievement.skilled", "Skilled"},
    {"PRO", "parabus.achievement.pro", "PRO"},
    {"Surviver1", "parabus.achievement.survivor_1", "Survivor I"},
    {"Surviver2", "parabus.achievement.survivor_2", "Survivor II"},
    {"Surviver3", "parabus.achievement.survivor_3", "Survivor III"},
    {"UltimateSurviver", "parabus.achievement.ultimate_survivor", "Ultimate Survivor"},
    {"Trader1", "parabus.achievement.trader_1", "Trader I"},
    {"Trader2", "parabus.achievement.trader_2", "Trader II"},
    {"UltimateTrader", "parabus.achievement.ultimate_trader", "Ultimate Trader"},
}};

// An extra row does not compile, but a missing one leaves a last entry of null pointers, so the
// enum, its count and the rows must change together.
constexpr std::array<Configured, PlayGamesManager::kLeaderboardCount> kLeaderboards{{
    {"MAXWAVESPASSED", "parabus.leaderboard.max_waves_passed", "Max Waves Passed"},
    {"TOTALENEMIESKILLED", "parabus.leaderboard.total_enemies_killed", "Total Enemies Killed"},
}};

// Turns an enum value into its table row. Out-of-range values, such as 2 for the two leaderboards,
// give null, which callers must handle; the sign is tested before the cast, as a negative index
// would become a huge one.
template <size_t N>
const Configured* entryAt(const std::array<Configured, N>& table, int index) {
    return index >= 0 && index < static_cast<int>(N) ? &table[static_cast<size_t>(index)] : nullptr;
}

// The way back from a service identifier to its row. The std::string operand makes this compare
// characters, not pointers.
template <size_t N>
const Configured* entryWithIdentifier(const std::array<Configured, N>& table,
                                      const std::string& identifier) {
    for (const auto& e : table)
        if (identifier == e.identifier) return &e;
    return nullptr;
}

}  // namespace

void PlayGamesManager::onCreate() {
    if (instance && instance != this) {
        // A later scene brought its own copy: the first one stays.
        object().scene().destroy(&object());
        return;
    }
    instance = this;
    object().dontDestroyOnLoad();
}

void PlayGamesManager::onStart() {
    // Keeps a duplicate that onCreate() turned away from signing in a second time.
    if (instance != this) return;
    // A player who has not seen the opening film is signed in at the next start.
    if (keys::FilmPlayed.exists()) AuthenticateUser();
}

void PlayGamesManager::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving instance.
    if (instance == this) instance = nullptr;
}

LocalGameService* PlayGamesManager::service() {
    // Null without an engine as well as without a service in it, so the static operations can be
    // called in either case.
    return Engine::exists() ? Engine::current().system<LocalGameService>() : nullptr;
}

void PlayGamesManager::AuthenticateUser() {
    LocalGameService* s = service();
    if (!s) {
        Log::error("Could not sign in to the game service: no game service is set up");
        return;
    }
    // Must come before signIn(), because the success callback reports achievements by the
    // identifiers configured here.
    s->configure(defaultConfiguration());
    s->signIn([](bool ok) {
        if (!ok) {
            Log::error("Could not sign in to the game service");
            return;
        }
        Log::info("Signed in to the game service");
        // Reads instance when the answer comes instead of capturing it: the manager may be gone by
        // then, or may never have existed.
        if (instance) instance->ReportStoredAchievements();
    });
}

void PlayGamesManager::ReportStoredAchievements() const {
    // An entry whose key listedInt() does not know is skipped. With atLeast 5, a stored 5 is
    // reported and a stored 4 is not.
    for (const StoredAchievement& a : reportAtSignIn)
        if (auto key = PrefKeys::listedInt(a.key); key && key->get() >= a.atLeast)
            UnlockAchievement(a.achievement);
}

bool PlayGamesManager::IsAuthenticated() {
    LocalGameService* s = service();
    return s && s->signedIn();
}

void PlayGamesManager::PostToLeaderboard(int64_t newScore, LeaderboardID leaderboardID) {
    if (!IsAuthenticated()) {
        Log::info("NOT AUTHENTICATED!");
        return;
    }
    const Configured* board = entryAt(kLeaderboards, static_cast<int>(leaderboardID));
    // IsAuthenticated() has just found a service, so the pointer is used without another check.
    service()->reportScore(board ? board->identifier : "", newScore, [](bool ok) {
        if (ok)
            Log::info("Posted new score to leaderboard");
        else
            Log::error("Unable to post new score to leaderboard");
    });
}

void PlayGamesManager::UnlockAchievement(AchievementID achievementID) {
    if (!IsAuthenticated()) {
        Log::info("NOT AUTHENTICATED!");
        return;
    }
    const Configured* a = entryAt(kAchievements, static_cast<int>(achievementID));
    // Unlike in PostToLeaderboard(), a value outside the enum ends here, without a log line.
    if (!a) return;
    service()->reportProgress(a->identifier, 100.0, [](bool ok) {
        if (ok)
            Log::info("Unlocked new achievement");
        else
            Log::error("Unable to Unlocke new achievement");
    });
}

// Does not ask for a sign-in first, unlike the reports: the service's answer decides whether the
// overlay opens.
void PlayGamesManager::ShowLeaderboardUI() {
    LocalGameService* s = service();
    if (!s) {
        Log::error("Unable to show the leaderboard: no game service is set up");
        return;
    }
    s->showLeaderboard(leaderboardIdentifier(LeaderboardID::TOTALENEMIESKILLED),
                       [](bool ok, const LocalGameService::LeaderboardView& view) {
                           if (ok)
                               LeaderboardOverlay::open(view);
                           else
                               Log::error("Unable to show the leaderboard");
                       });
}

std::string PlayGamesManager::achievementIdentifier(AchievementID id) {
    const Configured* e = entryAt(kAchievements, static_cast<int>(id));
    return e ? e->identifier : "";
}

std::string PlayGamesManager::leaderboardIdentifier(LeaderboardID id) {
    const Configured* e = entryAt(kLeaderboards, static_cast<int>(id));
    return e ? e->identifier : "";
}

std::string PlayGamesManager::achievementName(AchievementID id) {
    const Configured* e = entryAt(kAchievements, static_cast<int>(id));
    return e ? e->name : "";
}

std::optional<PlayGamesManager::AchievementID> PlayGamesManager::achievementNamed(
    std::string_view name) {
    // The position is the enum value because the table is in enum order: "Trader1" is found at 12.
    // The match is exact and on the enum name, so the title "Trader I" finds nothing.
    for (size_t i = 0; i < kAchievements.size(); ++i)
        if (name == kAchievements[i].name) return static_cast<AchievementID>(i);
    return std::nullopt;
}

std::string PlayGamesManager::leaderboardName(LeaderboardID id) {
    const Configured* e = entryAt(kLeaderboards, static_cast<int>(id));
    return e ? e->name : "";
}

LocalGameService::Config PlayGamesManager::defaultConfiguration() {
    LocalGameService::Config c;
    // Only the identifier and the title go to the service; the enum name stays on the game's side.
    for (const auto& e : kAchievements)
        c.achievements.push_back({e.identifier, e.title});
    for (const auto& e : kLeaderboards)
        c.leaderboards.push_back({e.identifier, e.title});
    return c;
}

nlohmann::json PlayGamesManager::stateJson() {
    nlohmann::json out;
    LocalGameService* s = service();
    out["signedIn"] = s && s->signedIn();
    // Made as objects from the start, so that without a service or any entries the output holds {}
    // and not null.
    nlohmann::json unlocked = nlohmann::json::object();
    nlohmann::json bests = nlohmann::json::object();
    if (s) {
        for (const auto& a : s->unlockedAchievements()) {
            const Configured* e = entryWithIdentifier(kAchievements, a.id);
            // An identifier that is not in the table becomes the key itself, so the entry still
            // shows up.
            unlocked[e ? e->name : a.id] = a.unlockedAt;
        }
        for (const auto& [id, best] : s->bests()) {
            const Configured* e = entryWithIdentifier(kLeaderboards, id);
            bests[e ? e->name : id] = best;
        }
    }
    out["achievements"] = std::move(unlocked);
    out["leaderboards"] = std::move(bests);
    return out;
}

}  // namespace pb
