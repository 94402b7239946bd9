/*
 * Checks how added experience raises the stored rank, unlocks rank achievements and sets the total
 * needed for the next rank. Most tests write a starting total and rank straight into the
 * preferences, call a static function of RankManager, and read back the preferences, the service's
 * unlocked list or the captured log. Unlocks travel to the service as requests, so a test runs a
 * frame before it looks for them. The last test instead loads two scenes to see which manager
 * object remains.
 */
#include "services/RankManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/LocalGameService.h"
#include "platform/store/PreferenceStore.h"
#include "services/PlayGamesManager.h"

using namespace pb;

namespace {

// An engine with a memory store and the local game service, the player signed
// in unless a test signs out.
class RankManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Device::setOfflineOverride(false);
        store_ = PreferenceStore::openMemory();
        // Prefs keeps using this raw pointer, so the store has to stay alive until TearDown
        // detaches it.
        Prefs::use(store_.get());
        engine_ = std::make_unique<Engine>();
        service_ = &engine_->addSystem(LocalGameService::openMemory());
        PlayGamesManager::AuthenticateUser();
        // The sign-in needs a frame to complete. Clearing the log afterwards lets the tests count
        // lines from zero.
        frame();
        log_.clear();
    }
    void TearDown() override {
        // The engine goes first, while Prefs still points at a live store. From here service_
        // dangles, because the engine owned it.
        engine_.reset();
        Prefs::use(nullptr);
        Device::setOfflineOverride(false);
    }
    void frame() { engine_->frame(1.0 / 60); }
    // Total and rank are written separately, so a case can start from a pair that does not match.
    void startAt(int xp, int rank) {
        Prefs::setInt("currentXP", xp);
        Prefs::setInt("currentRank", rank);
    }
    bool unlocked(PlayGamesManager::AchievementID id) const {
        for (const auto& a : service_->unlockedAchievements())
            if (a.id == PlayGamesManager::achievementIdentifier(id)) return true;
        return false;
    }

    LogCapture log_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<Engine> engine_;
    LocalGameService* service_ = nullptr;
};

TEST_F(RankManagerTest, RankRisesOnlyWhenAThresholdIsCrossed) {
    struct Case {
        int xp, rank, add;
        int wantXP, wantRank;
    };
    // A mark is crossed when the old total is below it and the new one reaches it. 495 + 5 lands
    // on 500 and gives rank 2, while 5000 + 10 starts on a mark and reaches no other, so even the
    // mismatched rank 1 stays.
    const Case cases[] = {
        {495, 1, 5, 500, 2},  // exactly on the mark
        {499, 1, 5, 504, 2},  // past it
        {1400, 2, 200, 1600, 3},
        {400, 1, 50, 450, 1},     // no mark crossed
        {0, 1, 12600, 12600, 8},  // several marks at once: the highest reached
        {19000, 9, 5000, 24000, 10},
        {25000, 10, 100, 25100, 10},  // past the last mark nothing changes
        // A rank that does not match the total stays until a mark is crossed.
        {5000, 1, 10, 5010, 1},
        {5000, 1, 2500, 7500, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.xp) + " + " + std::to_string(c.add));
        startAt(c.xp, c.rank);
        RankManager::AddXP(c.add);
        EXPECT_EQ(Prefs::getInt("currentXP"), c.wantXP);
        EXPECT_EQ(Prefs::getInt("currentRank"), c.wantRank);
    }
}

TEST_F(RankManagerTest, ExperiencedUnlocksOnceAtExactlyTenThousand) {
    startAt(9995, 6);
    RankManager::AddXP(5);
    EXPECT_EQ(Prefs::getInt("currentRank"), 7);
    frame();
    EXPECT_TRUE(unlocked(PlayGamesManager::AchievementID::Experienced));
    EXPECT_FALSE(unlocked(PlayGamesManager::AchievementID::Legend));
    EXPECT_EQ(log_.count("Unlocked new achievement"), 1);

    // The totals become 10005 and 12005, both short of the next mark at 12500, so neither call
    // crosses anything.
    RankManager::AddXP(5);
    RankManager::AddXP(2000);
    frame();
    EXPECT_EQ(service_->pendingRequests(), 0u);
    EXPECT_EQ(log_.count("Unlocked new achievement"), 1);  // not reported again
}

TEST_F(RankManagerTest, OneBigAdditionUnlocksBothRankAchievements) {
    startAt(0, 1);
    // The rank jumps from 1 to 10 in one call, yet the achievement passed on the way must not be
    // skipped.
    RankManager::AddXP(20000);
    frame();
    EXPECT_EQ(Prefs::getInt("currentRank"), 10);
    EXPECT_TRUE(unlocked(PlayGamesManager::AchievementID::Experienced));
    EXPECT_TRUE(unlocked(PlayGamesManager::AchievementID::Legend));
}

TEST_F(RankManagerTest, SignedOutTheRankStillRisesAndTheUnlockIsDropped) {
    Device::setOfflineOverride(true);
    startAt(9990, 6);
    RankManager::AddXP(100);
    EXPECT_EQ(Prefs::getInt("currentRank"), 7);
    EXPECT_EQ(log_.count("NOT AUTHENTICATED!"), 1);
    Device::setOfflineOverride(false);
    // Back online, two frames give a queued unlock the chance to go out, if there were one.
    frame();
    frame();
    EXPECT_FALSE(unlocked(PlayGamesManager::AchievementID::Experienced));  // nothing queued
}

TEST_F(RankManagerTest, TotalSaturatesInsteadOfWrapping) {
    // Adding 100 here would overflow a signed int, which is undefined in C++, so the sum has to be
    // limited before it is stored.
    startAt(INT_MAX - 3, 10);
    RankManager::AddXP(100);
    EXPECT_EQ(Prefs::getInt("currentXP"), INT_MAX);
    EXPECT_EQ(Prefs::getInt("currentRank"), 10);
}

TEST_F(RankManagerTest, NextRankTotalByStoredRank) {
    // Indexed by rank - 1. Ranks 9 and 10 share 20000 because no mark follows the last one.
    const int expected[] = {500, 1500, 3000, 5000, 7500, 10000, 12500, 15000, 20000, 20000};
    for (int rank = 1; rank <= 10; ++rank) {
        Prefs::setInt("currentRank", rank);
        EXPECT_EQ(RankManager::GetNextRankXP(), expected[rank - 1]) << rank;
    }
    EXPECT_FALSE(log_.contains("ERROR RANK"));
    for (int bad : {0, 11, -1}) {
        Prefs::setInt("currentRank", bad);
        log_.clear();
        EXPECT_EQ(RankManager::GetNextRankXP(), -1);
        EXPECT_EQ(log_.count("ERROR RANK"), 1);
        EXPECT_EQ(log_.lines()[0].level, Log::Level::Error);
    }
}

TEST_F(RankManagerTest, OneInstanceSurvivesSceneLoadsAndLaterCopiesGo) {
    auto withManager = [](Scene& s) { s.create("RankManager").add<RankManager>(); };
    engine_->scenes().add("A", withManager);
    engine_->scenes().add("B", withManager);
    engine_->loadSceneNow("A");
    RankManager* first = RankManager::instance;
    ASSERT_NE(first, nullptr);
    engine_->loadSceneNow("B");
    // The second copy made by scene B may last until the end of a frame, so one runs before the
    // managers are counted.
    frame();
    int managers = 0;
    for (SceneObject* root : engine_->scene().roots())
        managers += static_cast<int>(root->getAll<RankManager>().size());
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(RankManager::instance, first);
    EXPECT_TRUE(first->object().persistent());
}

}  // namespace
