/*
 * Checks the reading of the campaign's level table from text, from a file and through the cache. A
 * generated table of forty good rows is the base, and each case spoils one row or the header and
 * looks at the first error reported. Errors are collected beside the levels instead of stopping
 * the parse, so a bad row still fills its place in the list. The cache test depends on order: it
 * clears the cache, reads the file, deletes it and reads again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "levels/LevelTable.h"
#include "platform/engine/Log.h"

using pb::LevelTable;
using LevelInfo = pb::LevelOrganizer::LevelInfo;

namespace {

const std::string kHeader =
    "level,coinReward,chestRewardAvailable,requiredAmountOfEnemiesOrdinary,enemiesInFirstWave,"
    "enemiesInMiddleWave,enemiesInLastWave,startSecondsToSpawnOrdinary,"
    "lastSecondsToSpawnOrdinary,EnemyStandart,SchoolBoy";
constexpr int kFirstRowLine = 3;  // a comment line, then the header

// Fields follow the order of kHeader, eleven in all, and the two chances add up to 100, so an
// untouched row gives no error.
std::string goodRow(int n) {
    return std::to_string(n) + ",100,0,10,2,3,4,5.5,2.5,60,40";
}

// Forty good rows with some replaced; "{n}" in a replacement is the level number.
std::string table(const std::map<int, std::string>& replaced = {},
                  const std::string& header = kHeader) {
    // The comment line is there on purpose: it makes line and row numbers differ, so mixing them
    // up in an error would be noticed.
    std::string text = "# test table\n" + header + "\n";
    for (int n = 1; n <= LevelTable::kCampaignLevels; ++n) {
        auto it = replaced.find(n);
        std::string row = it == replaced.end() ? goodRow(n) : it->second;
        // Only the first "{n}" of a row is filled in, which is enough for the level column.
        if (auto at = row.find("{n}"); at != std::string::npos)
            row.replace(at, 3, std::to_string(n));
        text += row + "\n";
    }
    return text;
}

}  // namespace

// One text combines the permitted variations: Windows line ends, blank and indented comment lines,
// spaces around names and numbers, and shuffled columns with one more enemy kind.
TEST(LevelTable, ReadsCommentsBlankLinesCrLfAndColumnsInAnyOrder) {
    std::string text =
        "# comment\r\n\r\n"
        "  SchoolBoy , level,lastSecondsToSpawnOrdinary,startSecondsToSpawnOrdinary,"
        "enemiesInLastWave,enemiesInMiddleWave,enemiesInFirstWave,"
        "requiredAmountOfEnemiesOrdinary,chestRewardAvailable,coinReward,EnemyBig,"
        "EnemyStandart\r\n";
    for (int n = 1; n <= 40; ++n) {
        // Each number differs from the others in its row, so a value read from the wrong column
        // would show. Only level 2 gets the chest reward.
        text += "30, " + std::to_string(n) + ",1.5,4.25,9,7,5,21," + (n == 2 ? "1" : "0") +
                ",250,0,70\r\n";
        if (n == 1) text += "   # a comment between rows\r\n";
    }
    LevelTable t = LevelTable::parse(text);
    // Lists the text of each error, which says more on failure than a wrong count would.
    for (const auto& e : t.errors)
        ADD_FAILURE() << e.text;
    ASSERT_EQ(t.levels.size(), 40u);
    const LevelInfo& two = t.levels[1];
    EXPECT_EQ(two.coinReward, 250);
    EXPECT_TRUE(two.chestRewardAvailable);
    EXPECT_FALSE(t.levels[0].chestRewardAvailable);
    EXPECT_EQ(two.requiredAmountOfEnemiesOrdinary, 21);
    EXPECT_EQ(two.enemiesInFirstWave, 5);
    EXPECT_EQ(two.enemiesInMiddleWave, 7);
    EXPECT_EQ(two.enemiesInLastWave, 9);
    EXPECT_FLOAT_EQ(two.startSecondsToSpawnOrdinary, 4.25f);
    EXPECT_FLOAT_EQ(two.lastSecondsToSpawnOrdinary, 1.5f);
    // These two fields belong to the running battle and have no column, so they must keep their
    // starting values.
    EXPECT_EQ(two.enemiesInCurrentWave, 0);
    EXPECT_FALSE(two.firstEnemyPassed);
    // Kind order, whatever the column order; a 0 chance leaves the kind out.
    ASSERT_EQ(two.enemies.size(), 2u);
    EXPECT_EQ(two.enemies[0].enemy, LevelInfo::EnemyStandart);
    EXPECT_EQ(two.enemies[0].chance, 70);
    EXPECT_EQ(two.enemies[1].enemy, LevelInfo::SchoolBoy);
    EXPECT_EQ(two.enemies[1].chance, 30);
}

// Each row has one fault. The first error must name it, while further errors are allowed, since
// one bad value can cause others: a chance of 140 also spoils the sum.
TEST(LevelTable, AMalformedRowNamesItsRowAndColumnAndKeepsItsPlace) {
    struct Case {
        std::string row;  // replaces level 5
        std::string column;
        std::string problem;
    };
    // An empty column means the fault concerns the whole row, such as a wrong sum of chances or a
    // wrong number of fields. The row with semicolons holds no comma and so counts as a single
    // field.
    const std::vector<Case> cases = {
        {"5,100,0,10,2,3,x,5.5,2.5,60,40", "enemiesInLastWave", "\"x\" is not a whole number"},
        {"5,100,0,10,2,3,0,5.5,2.5,60,40", "enemiesInLastWave", "every level needs a last wave"},
        {"5,100,0,0,2,3,4,5.5,2.5,60,40", "requiredAmountOfEnemiesOrdinary",
         "at least one ordinary enemy"},
        {"5,100,0,10,-2,3,4,5.5,2.5,60,40", "enemiesInFirstWave", "must not be negative"},
        {"5,,0,10,2,3,4,5.5,2.5,60,40", "coinReward", "is empty"},
        {"5,100,yes,10,2,3,4,5.5,2.5,60,40", "chestRewardAvailable", "\"yes\" is not 0 or 1"},
        {"5,100,0,10,2,3,4,fast,2.5,60,40", "startSecondsToSpawnOrdinary", "is not a number"},
        {"5,100,0,10,2,3,4,inf,2.5,60,40", "startSecondsToSpawnOrdinary", "is not a number"},
        {"5,100,0,10,2,3,4,5.5,0,60,40", "lastSecondsToSpawnOrdinary", "must be above 0"},
        {"5,100,0,10,2,3,4,5.5,2.5,60,140", "SchoolBoy", "is not a chance from 0 to 100"},
        {"5,100,0,10,2,3,4,5.5,2.5,60,30", "", "the chances add up to 90, not 100"},
        {"5,100,0,10,2,3,4,5.5,2.5,100", "", "10 fields, the header (line 2) names 11"},
        {"5,100,0,10,2,3,4,5.5,2.5,60,40,7", "", "12 fields, the header (line 2) names 11"},
        {"9,100,0,10,2,3,4,5.5,2.5,60,40", "level", "\"9\" should be 5"},
        {"5;100;0;10;2;3;4;5.5;2.5;60;40", "", "1 field, the header (line 2) names 11"},
    };
    const int line = kFirstRowLine + 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        LevelTable t = LevelTable::parse(table({{5, c.row}}));
        ASSERT_GE(t.errors.size(), 1u);
        const LevelTable::Error& e = t.errors.front();
        EXPECT_EQ(e.row, 5);
        EXPECT_EQ(e.line, line);
        EXPECT_EQ(e.column, c.column);
        EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.problem;
        std::string place = "levels.csv, row 5 (line " + std::to_string(line) + ")";
        if (!c.column.empty()) place += ", column \"" + c.column + "\"";
        // The full text is built from the separate parts, so it must agree with the row, line,
        // column and problem fields.
        EXPECT_EQ(e.text, place + ": " + e.problem);
        // The row still makes level 5, so the levels after it keep their numbers.
        ASSERT_EQ(t.levels.size(), 40u);
        // Index 5 is level 6, a good row right after the bad one, and must be read with its own
        // values.
        EXPECT_EQ(t.levels[5].requiredAmountOfEnemiesOrdinary, 10);
        EXPECT_EQ(t.levels[5].enemiesInLastWave, 4);
    }
}

TEST(LevelTable, HeaderAndFileProblems) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        std::string column;
        std::string problem;
    };
    std::string noLastWave = kHeader;
    // Cuts out the name with its comma, 18 characters. The rows then have one field too many, yet
    // the missing column must be reported first.
    noLastWave.replace(noLastWave.find("enemiesInLastWave,"), 18, "");
    const std::vector<Case> cases = {
        {"unknown column", table({}, kHeader + ",EnemyJanitor"), 2, "EnemyJanitor",
         "unknown column"},
        {"column twice", table({}, kHeader + ",SchoolBoy"), 2, "SchoolBoy", "named twice"},
        {"missing column", table({}, noLastWave), 2, "enemiesInLastWave", "missing column"},
        {"empty file", "", 0, "", "no header row"},
        {"only comments", "# nothing\n\n# here\n", 0, "", "no header row"},
        {"a level short", table().substr(0, table().rfind("40,")), 0, "",
         "39 level rows, the campaign has 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelTable t = LevelTable::parse(c.text);
        ASSERT_FALSE(t.ok());
        const LevelTable::Error& e = t.errors.front();
        EXPECT_EQ(e.row, 0);
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.column, c.column);
        EXPECT_EQ(e.problem, c.problem);
        // A search from the back limited to position 0 asks whether the text starts with the name
        // that parse uses when none is given.
        EXPECT_EQ(e.text.rfind("levels.csv", 0), 0u) << e.text;
    }
}

// Unlike a bad row, an unreadable file leaves the list empty instead of filling forty places.
TEST(LevelTable, AMissingFileIsOneErrorAndNoLevels) {
    LevelTable t = LevelTable::read(std::filesystem::temp_directory_path() / "no-such-levels.csv");
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].text.find("no-such-levels.csv: cannot be read"), std::string::npos);
    EXPECT_TRUE(t.levels.empty());
}

TEST(LevelTable, TheCacheReadsAndReportsOncePerRun) {
    auto file = std::filesystem::temp_directory_path() /
                ("parabus-levels-cache-" + std::to_string(::getpid()) + ".csv");
    {
        std::ofstream out(file);
        out << table({{3, "{n},100,0,10,2,3,4,5.5,2.5,60,4O"}});
    }
    LevelTable::clearCache();
    // Capturing starts before the first read, because that is when the error is logged.
    pb::LogCapture log;
    const LevelTable& first = LevelTable::cached(file);
    std::filesystem::remove(file);  // a second read would now fail
    const LevelTable& again = LevelTable::cached(file);
    // The same address proves that the second call returned the stored table. The single log line
    // below shows that it did not report again either.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.levels.size(), 40u);
    ASSERT_EQ(first.errors.size(), 1u);
    EXPECT_EQ(log.count(first.errors[0].text), 1);
    EXPECT_EQ(first.errors[0].text,
              file.filename().string() +
                  ", row 3 (line 5), column \"SchoolBoy\": \"4O\" is not a chance from 0 to 100");
    // Both references point at the cached table, so it is cleared only after their last use, and
    // before other tests ask for theirs.
    LevelTable::clearCache();
}
