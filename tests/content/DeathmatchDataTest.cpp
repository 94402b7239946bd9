/*
 * Checks the readers of the deathmatch and rush tuning, which take text and report through the
 * log. Shipped text has to read without a line and with known values, and mutated text has to give
 * values that stay within their limits.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/DeathmatchData.h"
#include "platform/device/Paths.h"
#include "platform/engine/Log.h"
#include "support/Fuzz.h"

namespace {

// A file that cannot be opened gives an empty string here, and no failure of its own.
std::string shipped(const std::string& asset) {
    std::ifstream in(pb::assetPath(asset), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(DeathmatchData, TheShippedFilesReadWithoutALine) {
    // Has to exist before the parsing starts, or lines logged by it would be missed.
    pb::LogCapture log;
    pb::DeathmatchData d = pb::parseDeathmatchData(shipped("data/deathmatch.json"), "dm");
    pb::RushData r = pb::parseRushData(shipped("data/rush.json"), "rush");
    // The message calls front() just when the check fails, and then there is at least one line.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_EQ(d.spawner.kinds.size(), 13u);
    EXPECT_EQ(d.spawner.waveLengths, (std::vector<float>{45, 50, 55, 59}));
    ASSERT_EQ(d.spawner.patterns.size(), 4u);
    EXPECT_EQ(d.spawner.draws, (std::vector<std::vector<int>>{{0}, {1, 0}, {2, 0}, {3, 1, 0}}));
    EXPECT_EQ(d.spawner.groupGaps, (std::vector<float>{0.8f, 1.f}));
    EXPECT_EQ(r.timeLimit, 50);
    EXPECT_EQ(r.rules.specialAfter, 999);
}

TEST(DeathmatchDataFuzz, DamagedFilesNeverCrashAndStayInRange) {
    const std::string files[] = {shipped("data/deathmatch.json"), shipped("data/rush.json")};
    const int cases = pbtest::fuzzCases(200);
    for (int i = 0; i < cases; ++i) {
        pbtest::Mutator m(static_cast<uint64_t>(i));
        pb::LogCapture log;
        pb::DeathmatchData d = pb::parseDeathmatchData(m.mutate(files[0]), "dm");
        pb::RushData r = pb::parseRushData(m.mutate(files[1]), "rush");
        for (float w : d.spawner.waveLengths)
            EXPECT_TRUE(w > 0 && w <= 3600);
        // Together with the next check this keeps both ends of the tick range above zero.
        EXPECT_GE(d.waves.tickMax, d.waves.tickMin);
        EXPECT_GT(d.waves.tickMin, 0);
        EXPECT_LE(r.rules.gapMin, r.rules.gapMax);
        EXPECT_GT(r.rules.gapMin, 0);
        for (const auto& p : d.spawner.patterns)
            for (const auto& row : p.rows)
                for (const auto& pick : row.picks)
                    EXPECT_GE(pick.weight, 0);
        // Each damaged value is at most one line.
        EXPECT_LE(log.lines().size(), 80u);
    }
}
