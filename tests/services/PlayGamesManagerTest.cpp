/*
 * Tests sign-in, achievements and leaderboards against a local, in-memory game service. Requests
 * go out through static PlayGamesManager calls and are answered on a following frame, so the tests
 * call, run frames and then read the log, the service or the overlay. Signing in at the start
 * depends on the FilmPlayed preference being set before the first scene loads. The fixture fixes
 * the clock, which makes recorded dates comparable as text.
 */
#include "services/PlayGamesManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/LocalGameService.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/GameCenterManager.h"
#include "services/LeaderboardOverlay.h"

using namespace pb;
using AID = PlayGamesManager::AchievementID;
using LID = PlayGamesManager::LeaderboardID;

namespace {

// An engine with a memory store and the local game service; the scene "Menu"
// holds a PlayGamesManager, as the game's first scene does.
class PlayGamesManagerTest : public ::testing::Test {
  protected:
    // One test also calls this in its middle to imitate a new start of the game. By then the old
    // engine has to be gone, because the store it worked with is replaced here.
    void SetUp() override {
        Device::setOfflineOverride(false);
        Device::setClockOverride(1'800'000'000);
        store_ = PreferenceStore::openMemory();
        Prefs::use(store_.get());
        engine_ = std::make_unique<Engine>();
        // A borrowed pointer: the engine owns the service, so it is valid only while this engine
        // lives.
        service_ = &engine_->addSystem(LocalGameService::openMemory());
        // Both scenes bring a manager of their own, so going from one to the other creates a
        // duplicate.
        auto withManager = [](Scene& s) { s.create("PlayGamesManager").add<PlayGamesManager>(); };
        engine_->scenes().add("Menu", withManager);
        engine_->scenes().add("Scene", withManager);
    }
    void TearDown() override {
        // The engine goes first, while the preferences its objects may use are still installed.
        engine_.reset();
        Prefs::use(nullptr);
        Device::setOfflineOverride(false);
        Device::setClockOverride(std::nullopt);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_->frame(1.0 / 60);
    }
    // The first run after the film: the manager signs in before its first frame.
    void startSignedIn() {
        // Must come before the scene loads, since a manager that starts without it does not sign
        // in later in the run.
        Prefs::setInt("FilmPlayed", 1);
        engine_->loadSceneNow("Menu");
        // One frame to ask and one to receive the answer.
        frames(2);
        // A failed assertion leaves only this helper; the calling test would go on.
        ASSERT_TRUE(PlayGamesManager::IsAuthenticated());
        // Lets the tests count log lines without the one for signing in.
        log_.clear();
    }

    LogCapture log_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<Engine> engine_;
    LocalGameService* service_ = nullptr;
};

TEST_F(PlayGamesManagerTest, SignsInBeforeTheFirstFrameOnlyAfterTheFilm) {
    engine_->loadSceneNow("Menu");
    frames(5);
    EXPECT_FALSE(PlayGamesManager::IsAuthenticated());
    EXPECT_TRUE(log_.lines().empty());

    // The film is marked as played during this run: the sign-in waits for the
    // next start of the game, even across scene loads.
    Prefs::setInt("FilmPlayed", 1);
    engine_->loadSceneNow("Scene");
    frames(5);
    EXPECT_FALSE(PlayGamesManager::IsAuthenticated());

    // A restart in miniature: the engine is destroyed and the fixture set up again. The new store
    // is empty, so the film has to be marked as played once more.
    engine_.reset();
    SetUp();
    Prefs::setInt("FilmPlayed", 1);
    engine_->loadSceneNow("Menu");
    frames(1);  // onStart asks; the answer comes a frame later
    EXPECT_FALSE(PlayGamesManager::IsAuthenticated());
    frames(1);
    EXPECT_TRUE(PlayGamesManager::IsAuthenticated());
    // The log capture was not renewed, so this single line covers both runs.
    EXPECT_EQ(log_.count("Signed in to the game service"), 1);
}

TEST_F(PlayGamesManagerTest, OfflineSignInFailsAndEveryReportIsDropped) {
    Device::setOfflineOverride(true);
    Prefs::setInt("FilmPlayed", 1);
    engine_->loadSceneNow("Menu");
    frames(2);
    EXPECT_EQ(log_.count("Could not sign in to the game service"), 1);
    EXPECT_FALSE(PlayGamesManager::IsAuthenticated());

    PlayGamesManager::UnlockAchievement(AID::Killer);
    PlayGamesManager::PostToLeaderboard(1000, LID::TOTALENEMIESKILLED);
    // One refusal for the achievement and one for the score, and neither reaches the service.
    EXPECT_EQ(log_.count("NOT AUTHENTICATED!"), 2);
    EXPECT_EQ(service_->pendingRequests(), 0u);

    // Nothing was queued: signing in later does not bring the reports back.
    Device::setOfflineOverride(false);
    // The manager's automatic attempt is spent, so the second sign-in is requested by hand.
    PlayGamesManager::AuthenticateUser();
    frames(3);
    EXPECT_TRUE(PlayGamesManager::IsAuthenticated());
    EXPECT_TRUE(service_->unlockedAchievements().empty());
    EXPECT_TRUE(service_->bests().empty());
}

TEST_F(PlayGamesManagerTest, ReportsAnswerOnTheNextFrame) {
    startSignedIn();
    PlayGamesManager::UnlockAchievement(AID::Beginning);
    PlayGamesManager::PostToLeaderboard(12, LID::MAXWAVESPASSED);
    // Both requests are only queued at this point; the frame below delivers the answers.
    EXPECT_TRUE(log_.lines().empty());
    frames(1);
    EXPECT_EQ(log_.count("Unlocked new achievement"), 1);
    EXPECT_EQ(log_.count("Posted new score to leaderboard"), 1);
    EXPECT_EQ(service_->best(PlayGamesManager::leaderboardIdentifier(LID::MAXWAVESPASSED))->value,
              12);
}

TEST_F(PlayGamesManagerTest, RepeatedSurvivorReportsAreHarmless) {
    startSignedIn();
    // Five rounds report the same achievement twice each, once through either manager class. That
    // is ten reports, but one log line per round.
    for (int wave = 5; wave <= 9; ++wave) {
        PlayGamesManager::UnlockAchievement(AID::Surviver1);
        GameCenterManager::UnlockAchievement(AID::Surviver1);
        frames(1);
        if (wave == 5) Device::setClockOverride(1'800'000'600);  // later reports, later clock
    }
    EXPECT_EQ(log_.count("Unlocked new achievement"), 5);
    auto unlocked = service_->unlockedAchievements();
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0].id, PlayGamesManager::achievementIdentifier(AID::Surviver1));
    // Sets the clock back so that the text below is formed from the first report's time; a date
    // overwritten 600 seconds later would differ.
    Device::setClockOverride(1'800'000'000);
    EXPECT_EQ(unlocked[0].unlockedAt, Device::localDateTimeText());  // the first report's date
}

TEST_F(PlayGamesManagerTest, ValuesOutsideTheEnumerationsDoNothingOrFail) {
    startSignedIn();
    // Achievement values outside the enumeration are dropped before a request is made. An unknown
    // leaderboard is sent and answered with a failure, the only line logged.
    PlayGamesManager::UnlockAchievement(static_cast<AID>(15));
    PlayGamesManager::UnlockAchievement(static_cast<AID>(-1));
    EXPECT_EQ(service_->pendingRequests(), 0u);
    PlayGamesManager::PostToLeaderboard(3, static_cast<LID>(7));
    frames(1);
    EXPECT_EQ(log_.count("Unable to post new score to leaderboard"), 1);
    EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(PlayGamesManagerTest, LeaderboardScreenOpensOnTheKillsBoardAFrameLater) {
    startSignedIn();
    // Posted in rising order, so a list in order of posting would fail the ranking check below.
    PlayGamesManager::PostToLeaderboard(41, LID::TOTALENEMIESKILLED);
    PlayGamesManager::PostToLeaderboard(42, LID::TOTALENEMIESKILLED);
    PlayGamesManager::PostToLeaderboard(7, LID::MAXWAVESPASSED);
    frames(1);
    PlayGamesManager::ShowLeaderboardUI();
    // The call only asks for the scores; the overlay is created when they arrive.
    EXPECT_EQ(LeaderboardOverlay::current, nullptr);
    frames(1);
    ASSERT_NE(LeaderboardOverlay::current, nullptr);
    // Refers into the live overlay, so it may be read only until the screen is closed.
    const auto& view = LeaderboardOverlay::current->view();
    ASSERT_EQ(view.boards.size(), 2u);
    EXPECT_EQ(view.boards[0].id, PlayGamesManager::leaderboardIdentifier(LID::TOTALENEMIESKILLED));
    ASSERT_EQ(view.boards[0].ranked.size(), 2u);
    EXPECT_EQ(view.boards[0].ranked[0].value, 42);
    EXPECT_EQ(view.boards[1].ranked[0].value, 7);

    // The game goes on under the screen, and closing it removes it.
    double before = engine_->clock().time();
    frames(3);
    EXPECT_GT(engine_->clock().time(), before);
    SceneObject* screen = engine_->scene().find(LeaderboardOverlay::kObjectName);
    ASSERT_NE(screen, nullptr);
    // A board's object carries the leaderboard's identifier as its name.
    auto* kills = screen->findDescendant(view.boards[0].id);
    ASSERT_NE(kills, nullptr);
    // Both scores show the same date because the clock is fixed.
    EXPECT_EQ(
        kills->findChild("Scores")->get<Text>()->text,
        "1.  42    " + Device::localDateTimeText() + "\n2.  41    " + Device::localDateTimeText());
    screen->findDescendant("Close")->get<Button>()->click();
    // The screen is still there after the click and is removed in the course of this frame.
    frames(1);
    EXPECT_EQ(LeaderboardOverlay::current, nullptr);
    EXPECT_EQ(engine_->scene().find(LeaderboardOverlay::kObjectName), nullptr);
}

TEST_F(PlayGamesManagerTest, StateListsUnlockedAchievementsAndBestsByName) {
    startSignedIn();
    PlayGamesManager::UnlockAchievement(AID::Legend);
    // The lower score comes second, so the 30 below proves that the best is kept and not the
    // latest.
    PlayGamesManager::PostToLeaderboard(30, LID::MAXWAVESPASSED);
    PlayGamesManager::PostToLeaderboard(20, LID::MAXWAVESPASSED);
    frames(1);
    nlohmann::json s = PlayGamesManager::stateJson();
    EXPECT_EQ(s["signedIn"], true);
    EXPECT_EQ(s["achievements"].size(), 1u);
    EXPECT_EQ(s["achievements"]["Legend"], Device::localDateTimeText());
    EXPECT_EQ(s["leaderboards"]["MAXWAVESPASSED"], 30);
    // A board without a score is left out, not listed as zero.
    EXPECT_FALSE(s["leaderboards"].contains("TOTALENEMIESKILLED"));
}

TEST_F(PlayGamesManagerTest, ALaterSceneCopyDestroysItselfAndDoesNotSignInAgain) {
    startSignedIn();
    PlayGamesManager* first = PlayGamesManager::instance;
    engine_->loadSceneNow("Scene");
    frames(3);
    EXPECT_EQ(PlayGamesManager::instance, first);
    int managers = 0;
    // Counts all managers on each root, so a second one on the same object would be noticed as
    // well.
    for (SceneObject* root : engine_->scene().roots())
        managers += static_cast<int>(root->getAll<PlayGamesManager>().size());
    EXPECT_EQ(managers, 1);
    // The log was cleared after the first sign-in, so another one would show up here.
    EXPECT_FALSE(log_.contains("Signed in to the game service"));
}

TEST_F(PlayGamesManagerTest, WithoutAServiceNothingBreaks) {
    // Replaces the engine but keeps the store. service_ pointed into the old engine, so this test
    // must not touch it.
    engine_.reset();
    engine_ = std::make_unique<Engine>();  // no game service system
    PlayGamesManager::AuthenticateUser();
    PlayGamesManager::UnlockAchievement(AID::PRO);
    PlayGamesManager::ShowLeaderboardUI();
    frames(2);
    EXPECT_FALSE(PlayGamesManager::IsAuthenticated());
    // Of the three calls only the achievement logs a refusal; signing in and showing the board
    // return silently.
    EXPECT_EQ(log_.count("NOT AUTHENTICATED!"), 1);
    EXPECT_EQ(PlayGamesManager::stateJson()["signedIn"], false);
}

}  // namespace
