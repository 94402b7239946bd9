/*
 * Checks the balance data of the levels table level by level, without running a battle. The
 * fixture reads the table anew for each test and stops a test early if the number of levels is
 * wrong, because level(n) indexes without a bounds check. Some checks hold a level against fixed
 * limits, others against the level before it, so one changed row can also fail through its
 * neighbour.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "levels/LevelTable.h"
#include "platform/device/Paths.h"

using pb::LevelTable;
using LevelInfo = pb::LevelOrganizer::LevelInfo;

// The shipped campaign: chances add up to 100 on every level, each kind enters on its
// introduction level and stays, and the crowd and the waves never shrink as levels rise.
namespace {

// The level on which each kind is introduced before the battle.
constexpr std::array<int, LevelInfo::All> kIntroducedOn = {1,  2,  4,  6,  9,  13, 18,
                                                           21, 25, 29, 33, 37, 40};

// A kind missing from the list counts as chance 0, the same as one listed with 0. Only the first
// entry of a kind is read.
int chanceOf(const LevelInfo& level, int kind) {
    for (const auto& e : level.enemies)
        if (e.enemy == kind) return e.chance;
    return 0;
}

class CampaignTable : public ::testing::Test {
  protected:
    void SetUp() override {
        table = LevelTable::read(pb::assetPath("data/levels.csv"));
        for (const auto& e : table.errors)
            ADD_FAILURE() << e.text;
        // A fatal failure in SetUp makes gtest skip the test body, so level(n) is not reached with
        // a short table.
        ASSERT_EQ(table.levels.size(), static_cast<size_t>(LevelTable::kCampaignLevels));
    }
    // Levels count from 1: level(1) is levels[0]. Zero would wrap to a huge index.
    const LevelInfo& level(int n) const { return table.levels[static_cast<size_t>(n - 1)]; }

    LevelTable table;
};

}  // namespace

TEST_F(CampaignTable, ChancesAddUpToOneHundredOnEveryLevel) {
    for (int n = 1; n <= 40; ++n) {
        int sum = 0;
        for (const auto& e : level(n).enemies)
            sum += e.chance;
        EXPECT_EQ(sum, 100) << "level " << n;
    }
}

TEST_F(CampaignTable, EachKindEntersOnItsLevelAndStays) {
    for (int kind = 0; kind < LevelInfo::All; ++kind) {
        SCOPED_TRACE(std::string(LevelInfo::nameOf(kind)));
        for (int n = 1; n <= 40; ++n) {
            // The entry 4, for example, demands 0 on levels 1 to 3 and a positive chance from 4 to
            // 40.
            if (n < kIntroducedOn[static_cast<size_t>(kind)])
                EXPECT_EQ(chanceOf(level(n), kind), 0) << "level " << n;
            else
                EXPECT_GT(chanceOf(level(n), kind), 0) << "level " << n;
        }
    }
}

TEST_F(CampaignTable, DifficultyNeverEasesOffAndTheEndIsHarder) {
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const LevelInfo& l = level(n);
        EXPECT_GT(l.enemiesInLastWave, 0);
        EXPECT_GT(l.startSecondsToSpawnOrdinary, l.lastSecondsToSpawnOrdinary);
        if (n == 1) continue;
        const LevelInfo& before = level(n - 1);
        // Neighbours may be equal here; real growth is demanded between levels 1 and 40 below.
        EXPECT_GE(l.requiredAmountOfEnemiesOrdinary, before.requiredAmountOfEnemiesOrdinary);
        EXPECT_GE(l.enemiesInFirstWave, before.enemiesInFirstWave);
        EXPECT_GE(l.enemiesInMiddleWave, before.enemiesInMiddleWave);
        EXPECT_GE(l.enemiesInLastWave, before.enemiesInLastWave);
        EXPECT_LE(l.startSecondsToSpawnOrdinary, before.startSecondsToSpawnOrdinary);
        EXPECT_LE(l.lastSecondsToSpawnOrdinary, before.lastSecondsToSpawnOrdinary);
    }
    const LevelInfo& first = level(1);
    const LevelInfo& last = level(40);
    EXPECT_GT(last.requiredAmountOfEnemiesOrdinary, 2 * first.requiredAmountOfEnemiesOrdinary);
    EXPECT_GT(last.enemiesInLastWave, 2 * first.enemiesInLastWave);
    EXPECT_LT(last.startSecondsToSpawnOrdinary, first.startSecondsToSpawnOrdinary);
    EXPECT_LT(last.lastSecondsToSpawnOrdinary, first.lastSecondsToSpawnOrdinary);
    EXPECT_EQ(first.enemiesInFirstWave + first.enemiesInMiddleWave, 0);
    EXPECT_GT(last.enemiesInFirstWave, 0);
    EXPECT_GT(last.enemiesInMiddleWave, 0);
}

// The campaign controller starts the waves after R / 3.5, R * 0.6 and R
// ordinary enemies (truncated); those marks must be distinct and after the
// first enemy, or a wave would start at once or never.
TEST_F(CampaignTable, WaveMarksFallOnDistinctOrdinaryCounts) {
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const LevelInfo& l = level(n);
        const int r = l.requiredAmountOfEnemiesOrdinary;
        // With r = 10 the marks are 2 and 6, both before 10. With r = 3 the first truncates to 0
        // and fails.
        const int firstMark = static_cast<int>(static_cast<float>(r) / 3.5f);
        const int middleMark = static_cast<int>(static_cast<float>(r) * 0.6f);
        if (l.enemiesInFirstWave > 0) {
            EXPECT_GE(firstMark, 1);
            EXPECT_LT(firstMark, middleMark);
        }
        if (l.enemiesInMiddleWave > 0) {
            EXPECT_GE(middleMark, 1);
            EXPECT_LT(middleMark, r);
        }
    }
}

TEST_F(CampaignTable, AboutOneLevelInFourPaysAChest) {
    int chests = 0;
    for (const auto& l : table.levels)
        chests += l.chestRewardAvailable;
    // Of 40 levels, 8 to 12 is 20 to 30 percent, with 10 as the exact quarter.
    EXPECT_GE(chests, 8);
    EXPECT_LE(chests, 12);
}
