/*
 * Checks LevelInfo on its own: the weighted enemy draw, the countdown of three waves and the
 * shrinking wait between ordinary enemies. The draw test seeds the shared random generator twice,
 * first to record the numbers and then to let GetEnemy consume the same ones, so nothing else may
 * draw in between. The other tests set the public fields by hand, call the methods in the order a
 * battle would and read the fields back. A fixture world supplies the log and the level number
 * that the error message ends with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/LevelOrganizer.h"
#include "platform/engine/Random.h"
#include "support/TestWorld.h"

using LevelInfo = pb::LevelOrganizer::LevelInfo;
using Info = pb::LevelOrganizer::EnemyInGameInfo;

namespace {

// The level number is appended to this text, so the tests look for it followed by 7, the level the
// fixture sets.
constexpr const char* kSumError = "SUM OF CHANCES IS MORE OR LESS THAN 100!  LEVEL: ";

pbtest::TestWorld::Config onLevel(int level) {
    pbtest::TestWorld::Config c;
    c.sets = {{"currentLevel", level}};
    return c;
}

// A draw r in [lo, hi) gives `kind`; r outside every range gives -1.
struct Range {
    int lo, hi, kind;
};

// The ranges are listed in ascending order without overlap; the test reads the hi of the last one
// to tell whether some draws must miss.
struct DrawCase {
    const char* name;
    std::vector<Info> enemies;
    std::vector<Range> ranges;
    bool sumIsOff;
};

class LevelInfoTest : public ::testing::Test {
  protected:
    pbtest::TestWorld w{onLevel(7)};
};

}  // namespace

TEST_F(LevelInfoTest, GetEnemyWalksTheChancesSortedAscending) {
    const std::vector<DrawCase> cases = {
        {"one entry of 100", {{LevelInfo::EnemyBig, 100}}, {{0, 100, LevelInfo::EnemyBig}}, false},
        // Sorted: Big 10, SchoolBoy 20, Himichka 20 (ties keep their order), Standart 50.
        {"four entries adding up to 100",
         {{LevelInfo::EnemyStandart, 50},
          {LevelInfo::EnemyBig, 10},
          {LevelInfo::SchoolBoy, 20},
          {LevelInfo::EnemyHimichka, 20}},
         {{0, 10, LevelInfo::EnemyBig},
          {10, 30, LevelInfo::SchoolBoy},
          {30, 50, LevelInfo::EnemyHimichka},
          {50, 100, LevelInfo::EnemyStandart}},
         false},
        {"chances below 100 leave a gap",
         {{LevelInfo::EnemyStandart, 60}, {LevelInfo::SchoolBoy, 30}},
         {{0, 30, LevelInfo::SchoolBoy}, {30, 90, LevelInfo::EnemyStandart}},
         true},
        {"chances above 100 cut the largest short",
         {{LevelInfo::EnemyStandart, 70}, {LevelInfo::EnemyDirector, 50}},
         {{0, 50, LevelInfo::EnemyDirector}, {50, 100, LevelInfo::EnemyStandart}},
         true},
        {"no entries", {}, {}, true},
    };
    // GetEnemy has to take exactly one number from range(0, 100) per call, otherwise its calls
    // drift away from the recorded list and the expected kinds no longer match.
    constexpr int kDraws = 1000;
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replay the same draws to know which r each call sees.
        pb::Random::seed(99);
        std::vector<int> rs;
        for (int i = 0; i < kDraws; ++i)
            rs.push_back(pb::Random::range(0, 100));
        pb::Random::seed(99);

        LevelInfo level;
        level.enemies = c.enemies;
        w.log().clear();
        // Counts the draws that fall outside every range. With chances 60 and 30 these are 90 to
        // 99, about a tenth of the 1000 draws.
        int gaps = 0;
        for (int r : rs) {
            int expected = -1;
            for (const Range& range : c.ranges)
                if (range.lo <= r && r < range.hi) expected = range.kind;
            gaps += expected == -1;
            ASSERT_EQ(level.GetEnemy(), expected) << "r = " << r;
        }
        // Makes sure the 1000 draws really reached the gap where there is one. For chances 70 and
        // 50 the sorted ranges would run to 120, but a draw stays below 100, so there is no gap
        // although the sum is off.
        if (c.ranges.empty() || c.ranges.back().hi < 100) {
            EXPECT_GT(gaps, 0);
        } else {
            EXPECT_EQ(gaps, 0);
        }
        // A wrong sum is reported on each call, not once per level, hence kDraws messages or none.
        EXPECT_EQ(w.log().count(std::string(kSumError) + "7"), c.sumIsOff ? kDraws : 0);
        // GetEnemy sorts the level's own list in place, so the order is still visible after the
        // calls.
        for (size_t i = 1; i < level.enemies.size(); ++i)
            EXPECT_LE(level.enemies[i - 1].chance, level.enemies[i].chance);
    }
}

// Equal sizes are the hard case: with 4/4/6 the first two waves hold the same number, so the
// running wave cannot be told from the next by its count alone. The 0/3/3 case starts straight
// with the middle wave.
TEST_F(LevelInfoTest, EqualWavesCountDownOnlyTheRunningOne) {
    struct Sizes {
        int first, middle, last;
    };
    for (Sizes s : {Sizes{4, 4, 6}, Sizes{5, 5, 5}, Sizes{0, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << s.first << "/" << s.middle << "/" << s.last);
        LevelInfo level;
        level.enemiesInFirstWave = s.first;
        level.enemiesInMiddleWave = s.middle;
        level.enemiesInLastWave = s.last;
        // Pointers to members let one loop treat the three fields alike, in the order the waves
        // are fought.
        int LevelInfo::*waves[] = {&LevelInfo::enemiesInFirstWave, &LevelInfo::enemiesInMiddleWave,
                                   &LevelInfo::enemiesInLastWave};
        const char* names[] = {"First", "Middle", "Last"};
        const int sizes[] = {s.first, s.middle, s.last};

        for (int running = 0; running < 3; ++running) {
            // An empty wave is skipped, since it would have no enemies to count down.
            if (sizes[running] == 0) continue;
            // The wave starts: the current count takes the wave's size.
            level.EnemiesInCurrentWave(level.*waves[running]);
            while (level.EnemiesInCurrentWave() > 0) {
                // Each kill writes the lowered count back through the setter, which must carry it
                // over to the running wave's own field too.
                level.EnemiesInCurrentWave(level.EnemiesInCurrentWave() - 1);
                EXPECT_EQ(level.*waves[running], level.EnemiesInCurrentWave());
                for (int other = running + 1; other < 3; ++other)
                    EXPECT_EQ(level.*waves[other], sizes[other]) << names[other];
            }
            EXPECT_FALSE(level.EnabledWave(names[running]));
            // The second enemy of a double spawn overshoots; no other wave pays for it.
            level.EnemiesInCurrentWave(-1);
            // Finished waves, the running one included, stay at 0 and do not follow the current
            // count down to -1, while later waves keep their full size.
            for (int other = 0; other < 3; ++other)
                EXPECT_EQ(level.*waves[other], other <= running ? 0 : sizes[other]);
            for (int later = running + 1; later < 3; ++later)
                EXPECT_EQ(level.EnabledWave(names[later]), sizes[later] > 0);
        }
    }
}

// A known name answers whether that wave still has enemies, so an empty first wave gives false
// without a log line. An unknown name also gives false but is logged.
TEST_F(LevelInfoTest, EnabledWaveKnowsOnlyThreeNames) {
    LevelInfo level;
    level.enemiesInFirstWave = 0;
    level.enemiesInMiddleWave = 2;
    level.enemiesInLastWave = 5;
    EXPECT_FALSE(level.EnabledWave("First"));
    EXPECT_TRUE(level.EnabledWave("Middle"));
    EXPECT_TRUE(level.EnabledWave("Last"));
    EXPECT_EQ(w.log().count("Incorrect Name Of Wave"), 0);
    // Names are matched by exact case, so "last" is as wrong as "Second"; three wrong names give
    // three messages.
    for (const char* wrong : {"last", "Second", ""})
        EXPECT_FALSE(level.EnabledWave(wrong)) << wrong;
    EXPECT_EQ(w.log().count("Incorrect Name Of Wave"), 3);
}

TEST_F(LevelInfoTest, OrdinaryWaitsFallEvenlyFromStartToLast) {
    LevelInfo level;
    level.startSecondsToSpawnOrdinary = 6;
    level.lastSecondsToSpawnOrdinary = 2;
    level.requiredAmountOfEnemiesOrdinary = 10;

    // The first wait is a flat 3 seconds whatever the start value. The call also works out the
    // step as (6 - 2) / 10 = 0.4.
    EXPECT_FLOAT_EQ(level.GetSecondsToSpawnOrdinary(), 3.f);
    EXPECT_TRUE(level.firstEnemyPassed);
    EXPECT_NEAR(level.differenceToAdd, 0.4f, 1e-6f);
    bool slackSeen = false;
    for (int enemy = 2; enemy <= 10; ++enemy) {
        SCOPED_TRACE(enemy);
        float wait = level.GetSecondsToSpawnOrdinary();
        float base = 6.f - 0.4f * static_cast<float>(enemy - 1);  // 5.6, 5.2 ... 2.4
        EXPECT_NEAR(level.startSecondsToSpawnOrdinary, base, 1e-4f);
        EXPECT_GE(wait, level.startSecondsToSpawnOrdinary);
        // The returned wait is the lowered start value plus a random extra of at most 3 seconds.
        EXPECT_LE(wait, level.startSecondsToSpawnOrdinary + 3.f);
        slackSeen |= wait > base + 0.5f;
    }
    // Ten calls take only nine steps, 6 - 9 * 0.4 = 2.4, so the last value of 2 is not reached by
    // the tenth enemy.
    EXPECT_NEAR(level.startSecondsToSpawnOrdinary, 2.4f, 1e-4f);
    // At least one wait must exceed its base by more than half a second, which shows that the
    // extra is really added.
    EXPECT_TRUE(slackSeen);
}
