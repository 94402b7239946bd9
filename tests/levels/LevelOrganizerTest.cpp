/*
 * Checks how LevelOrganizer picks the record of the current level, shows the wave markers and
 * survives a missing or broken table. The fixture builds a small scene with an organizer and three
 * hidden flags; the preference with the level number is written before the scene loads, and the
 * tests then look at the organizer and the flags that are active. Each load makes a new organizer,
 * while the table cache outlives scenes and has to be cleared by the test that swaps the file. The
 * last test runs a whole battle scene instead and measures the markers along its progress bar.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#include "levels/LevelOrganizer.h"
#include "levels/LevelTable.h"
#include "platform/device/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

using pb::LevelOrganizer;
using pb::LevelTable;
using LevelInfo = LevelOrganizer::LevelInfo;
using pb::Vec2;

namespace {

// The campaign controllers' holder as the battle scene has it: the organizer
// and the three progress-bar markers, hidden until needed.
struct Holder {
    std::optional<std::vector<LevelInfo>> levels;  // none: the table file
    std::string tableFile = "data/levels.csv";
};

class LevelOrganizerTest : public ::testing::Test {
  protected:
    // May be called several times in one test: each call registers the scene under the same name
    // again and loads it. The builder captures the holder by value, so it does not depend on the
    // caller's temporary.
    void load(int currentLevel, const Holder& holder = {}) {
        w.prefs().setInt("currentLevel", currentLevel);
        w.engine().scenes().add("LevelsTest", [holder](pb::Scene& s) {
            pb::SceneObject& root = s.create("RUSHController");
            root.tag = "rushController";
            auto& organizer = root.add<LevelOrganizer>();
            organizer.tableFile = holder.tableFile;
            // Given levels are put in place while the scene is still being built; without them the
            // organizer is left to take its levels from tableFile.
            if (holder.levels) organizer.levels = *holder.levels;
            pb::ObjectRef* flags[] = {&organizer.flagManager.First, &organizer.flagManager.Middle,
                                      &organizer.flagManager.Last};
            const char* names[] = {"First", "Middle", "Last"};
            for (int i = 0; i < 3; ++i) {
                pb::SceneObject& flag = s.create(std::string("Flag") + names[i], &root);
                // Flags start hidden, so one that is found later must have been switched on by the
                // organizer.
                flag.setActive(false);
                *flags[i] = flag;
            }
        });
        ASSERT_TRUE(w.engine().loadSceneNow("LevelsTest"));
    }
    // Looks the organizer up afresh each time, because a reference kept from before a load would
    // point into the old scene.
    LevelOrganizer& organizer() {
        pb::SceneObject* holder = w.scene().findWithTag("rushController");
        EXPECT_NE(holder, nullptr);
        return *holder->get<LevelOrganizer>();
    }
    // The flag objects exist in every scene built here, so this relies on find passing over
    // inactive objects.
    bool flagShown(const char* name) {
        return w.scene().find(std::string("Flag") + name) != nullptr;
    }

    pbtest::TestWorld w;
};

// Only the wave sizes matter to the caller; the single chance of 100 keeps the sum right.
LevelInfo withWaves(int first, int middle, int last) {
    LevelInfo l;
    l.enemiesInFirstWave = first;
    l.enemiesInMiddleWave = middle;
    l.enemiesInLastWave = last;
    l.requiredAmountOfEnemiesOrdinary = 10;
    l.enemies = {{LevelInfo::EnemyStandart, 100}};
    return l;
}

}  // namespace

TEST_F(LevelOrganizerTest, ShowsAMarkerForEachWaveOfTheCurrentLevel) {
    // Covers a last wave alone, each earlier wave alone with it, and all three. The last wave is
    // filled in each record, so its marker is expected every time.
    const std::vector<LevelInfo> levels = {withWaves(0, 0, 4), withWaves(0, 3, 5),
                                           withWaves(2, 3, 5), withWaves(2, 0, 5)};
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        load(level, {levels, {}});
        const LevelInfo& l = levels[static_cast<size_t>(level - 1)];
        EXPECT_EQ(flagShown("First"), l.enemiesInFirstWave > 0);
        EXPECT_EQ(flagShown("Middle"), l.enemiesInMiddleWave > 0);
        EXPECT_TRUE(flagShown("Last"));
        // Compares addresses: CurrentLevel must point into the organizer's own list, not at a
        // copy, and level N sits at index N - 1.
        EXPECT_EQ(organizer().CurrentLevel(), &organizer().levels[static_cast<size_t>(level - 1)]);
    }
}

// The battle changes the record it plays from: wave sizes count down and the start seconds shrink.
// The organizer therefore has to work on its own copy of the cached table, or the second round
// would start from the leftovers of the first.
TEST_F(LevelOrganizerTest, EveryBattleStartsFromTheTableValues) {
    load(10);
    // Level 10 is at index 9. This refers to the cached table itself, so damage done to it by a
    // battle would also show up here.
    const LevelInfo& table = LevelTable::cached().levels.at(9);
    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle);
        LevelOrganizer& o = organizer();
        ASSERT_EQ(o.levels.size(), 40u);
        EXPECT_EQ(o.currentAmountOfEnemiesOrdinary, 0);
        EXPECT_EQ(o.overallAmountOfEnemies, 0);
        LevelInfo* level = o.CurrentLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->enemiesInFirstWave, table.enemiesInFirstWave);
        EXPECT_EQ(level->enemiesInCurrentWave, 0);
        EXPECT_FLOAT_EQ(level->startSecondsToSpawnOrdinary, table.startSecondsToSpawnOrdinary);
        // The flat 3 seconds come only from the first call on a record, so this shows that
        // firstEnemyPassed was reset as well.
        EXPECT_EQ(level->GetSecondsToSpawnOrdinary(), 3.f);
        EXPECT_EQ(flagShown("First"), table.enemiesInFirstWave > 0);

        // Play a little of the battle, then load the scene again.
        level->GetSecondsToSpawnOrdinary();
        // Spoils the values checked above: the second wait lowers the start seconds, and the wave
        // and the two counters move away from their starting values.
        level->EnemiesInCurrentWave(level->enemiesInFirstWave);
        level->EnemiesInCurrentWave(level->EnemiesInCurrentWave() - 1);
        o.currentAmountOfEnemiesOrdinary = 5;
        o.overallAmountOfEnemies = 9;
        w.step(0.5);
        load(10);
    }
}

TEST_F(LevelOrganizerTest, ALevelWithoutARecordHasNoData) {
    // The numbers just outside the campaign's range of 1 to 40.
    for (int level : {0, 41}) {
        SCOPED_TRACE(level);
        // Cleared before the load, because the message is expected once per level tried, including
        // whatever is logged while the scene starts.
        w.log().clear();
        load(level);
        EXPECT_EQ(organizer().CurrentLevel(), nullptr);
        EXPECT_EQ(w.log().count("NO LEVEL DATA FOR LEVEL: " + std::to_string(level)), 1);
        EXPECT_FALSE(flagShown("First") || flagShown("Middle") || flagShown("Last"));
        // Running on for half a second shows that the organizer's updates cope with having no
        // current level.
        w.step(0.5);
    }
}

TEST_F(LevelOrganizerTest, ABrokenTableFileIsReportedAndTheGameGoesOn) {
    // The process id keeps test runs that go on at the same time from sharing one file.
    auto file = std::filesystem::temp_directory_path() /
                ("parabus-levels-broken-" + std::to_string(::getpid()) + ".csv");
    {
        std::ifstream in(pb::assetPath("data/levels.csv"));
        std::ofstream out(file);
        std::string line;
        int row = 0;
        bool header = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] != '#') {
                // The header line is not counted, because the short circuit skips ++row until
                // header is set. The third data row is then level 3.
                if (header && ++row == 3) {  // the coin reward of level 3
                    // Replaces the text between the first and second comma, so coinReward has to
                    // stay the second column of the real table.
                    size_t from = line.find(',') + 1;
                    line.replace(from, line.find(',', from) - from, "lots");
                }
                header = true;
            }
            out << line << '\n';
        }
    }
    // A table cached by an earlier test could otherwise be used instead of the broken file.
    LevelTable::clearCache();
    Holder h;
    h.tableFile = file.string();
    load(3, h);
    // The prefix stops before the line number, which depends on how many comment lines the real
    // table has. The loop below checks the end of the message in the same way.
    EXPECT_EQ(w.log().countPrefix(file.filename().string() + ", row 3 (line "), 1);
    bool named = false;
    for (const auto& l : w.log().lines())
        named |= l.level == pb::Log::Level::Error &&
                 l.text.ends_with(", column \"coinReward\": \"lots\" is not a whole number");
    EXPECT_TRUE(named);
    ASSERT_NE(organizer().CurrentLevel(), nullptr);
    // Only the bad field falls back to 0; the rest of the row is still read, so the level can be
    // played.
    EXPECT_EQ(organizer().CurrentLevel()->coinReward, 0);
    EXPECT_GT(organizer().CurrentLevel()->enemiesInLastWave, 0);
    w.step(0.5);
    std::filesystem::remove(file);
    // Keeps the broken table from reaching the tests that run afterwards.
    LevelTable::clearCache();
}

// The progress bar of the battle itself: a marker for each wave the level has,
// where the bar's fill stands when that wave starts, and none in deathmatch.
TEST(BattleProgressBar, MarksTheLevelsWavesWhereTheyStart) {
    struct Case {
        std::string mode;
        int level;
        std::map<std::string, float> waves;  // the markers shown, along the bar
    };
    for (const Case& c :
         {// 9 ordinary enemies, a last wave only.
          Case{"Campaign", 2, {{"Last", 1.f}}},
          // 10: the middle wave after the 6th.
          Case{"Campaign", 3, {{"Middle", 0.6f}, {"Last", 1.f}}},
          // 13: the first after the 3rd, the middle after the 7th.
          Case{"Campaign", 6, {{"First", 3 / 13.f}, {"Middle", 7 / 13.f}, {"Last", 1.f}}},
          Case{"Deathmatch", 6, {}}}) {
        SCOPED_TRACE(c.mode + " " + std::to_string(c.level));
        pbtest::TestWorld w(pbtest::TestWorld::battle(
            {{"currentMode", c.mode}, {"currentLevel", c.level}, {"showedIntroSputnik2", 1}}));
        w.frames(1);
        pb::SceneObject* fill = w.scene().find("ProgressFill");
        ASSERT_NE(fill, nullptr);
        Vec2 corners[4];
        // The fill's left and right edges on screen are the 0 and 1 of the bar, so the expected
        // positions do not depend on the window size.
        fill->get<pb::RectTransform>()->screenCorners(corners);
        float left = corners[0].x, right = corners[1].x;
        const std::pair<const char*, const char*> markers[] = {
            {"First", "ProgressWave1"}, {"Middle", "ProgressWave2"}, {"Last", "ProgressWave3"}};
        for (const auto& [wave, name] : markers) {
            SCOPED_TRACE(wave);
            pb::SceneObject* marker = fill->findChild(name);
            // A hidden marker must still exist as a child of the fill; only its active state
            // differs. Level 6 has all three markers in the campaign and none in deathmatch, so
            // there the mode decides.
            ASSERT_NE(marker, nullptr);
            auto shown = c.waves.find(wave);
            EXPECT_EQ(marker->activeInHierarchy(), shown != c.waves.end());
            if (shown == c.waves.end()) continue;
            float at = (marker->get<pb::RectTransform>()->screenCenter().x - left) / (right - left);
            // One enemy more or less moves a marker by 1/13, about 0.077, or by 0.1 in level 3, so
            // this tolerance still catches a wave placed one enemy off.
            EXPECT_NEAR(at, shown->second, 0.005f);
        }
    }
}
