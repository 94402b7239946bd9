#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelOrganizer.h"
#include "prefs/PrefKeys.h"

namespace pb {

// Reads the campaign's level table (assets/data/levels.csv): lines starting
// with '#' and blank lines are comments, the first other line is the header
// naming the columns, then one row per level, level 1 first.
//
// Columns are found by their header names, so they may come in any order:
// "level" (must count 1, 2, 3 ... so a lost or doubled row is caught), the
// LevelInfo field names of the table values ("coinReward",
// "chestRewardAvailable" (0 or 1), "requiredAmountOfEnemiesOrdinary",
// "enemiesInFirstWave", "enemiesInMiddleWave", "enemiesInLastWave",
// "startSecondsToSpawnOrdinary", "lastSecondsToSpawnOrdinary"), and one column
// per enemy kind named after it ("EnemyStandart" ... "EnemyDirector") holding
// its chance in percent; blank or 0 leaves the kind out of the level. The kind
// columns are optional, the others are required.
//
// A bad value never stops the load: it is reported with its row and column
// and the field keeps its default, so every row still makes its level and the
// level numbers stay where they are.
class LevelTable {
  public:
    static constexpr int kCampaignLevels = keys::kLevels;

    struct Error {
        int line = 0;         // line in the file, 1-based; 0: the whole file
        int row = 0;          // level row, 1-based; 0: the header or the whole file
        std::string column;   // empty when the problem is not one column's
        std::string problem;  // what is wrong, without the place
        std::string text;     // the full line as it is logged
    };

    std::vector<LevelOrganizer::LevelInfo> levels;
    std::vector<Error> errors;
    bool ok() const { return errors.empty(); }
    // Why level n must not be played, empty when it may: it has no row, its
    // row has an error, or the header has one (then no row reads right). The
    // text is that of the first such error.
    std::string rejection(int level) const;

    // `source` names the table in error lines.
    static LevelTable parse(std::string_view text, std::string_view source = "levels.csv");
    // A file that cannot be read gives an empty table with one error.
    static LevelTable read(const std::filesystem::path& file);
    // The table of that asset, read once per run; its errors are logged the
    // first time it is asked for.
    static const LevelTable& cached(const std::filesystem::path& asset = "data/levels.csv");
    // Forgets the cached tables (tests that rewrite a table file).
    static void clearCache();

    // The header names, in the order the game's own file uses.
    static std::vector<std::string> columnNames();
};

}  // namespace pb
