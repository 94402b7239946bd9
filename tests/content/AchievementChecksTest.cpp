/*
 * Feeds JSON text to AchievementChecks::parse and compares both halves of the result: the entries
 * kept and the single error line. A bad entry is left out by itself, while a text without a usable
 * list yields no checks. The same valid sample serves the plain reading test and, mutated, the
 * fuzz test.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/AchievementChecks.h"
#include "support/Fuzz.h"

using pb::AchievementChecks;
using AID = pb::PlayGamesManager::AchievementID;

namespace {

constexpr const char* kValid = R"({
  "comment": "x",
  "reportAtSignIn": [
    {"achievement": "Killer", "key": "enemiesKilled", "atLeast": 1000},
    {"achievement": "Trader2", "key": "chestsOpened", "atLeast": 5}
  ]
})";

}  // namespace

TEST(AchievementChecks, ReadsEachEntryAndLeavesOutTheOnesThatDoNot) {
    AchievementChecks good = AchievementChecks::parse(kValid, "a.json");
    EXPECT_EQ(good.error, "");
    ASSERT_EQ(good.checks.size(), 2u);
    EXPECT_EQ(good.checks[0].achievement, AID::Killer);
    EXPECT_EQ(good.checks[0].key, "enemiesKilled");
    EXPECT_EQ(good.checks[0].atLeast, 1000);
    EXPECT_EQ(good.checks[1].achievement, AID::Trader2);

    // The error describes the first entry left out, counted from 1, and adds a total when there
    // are several. In the second case a missing key, a bare 3 and the fraction 1.5 all fail, so it
    // names entry 1 and says 3 were left out.
    struct Case {
        const char* text;
        size_t kept;
        const char* error;
    };
    const Case cases[] = {
        {R"({"reportAtSignIn": [{"achievement": "Kiler", "key": "k", "atLeast": 1},
                                {"achievement": "PRO", "key": "unlockedLevels", "atLeast": 41}]})",
         1, "a.json: \"reportAtSignIn\" entry 1 names no achievement: \"Kiler\""},
        {R"({"reportAtSignIn": [{"achievement": "PRO", "atLeast": 1}, 3,
                                {"achievement": "PRO", "key": "k", "atLeast": 1.5}]})",
         0, "a.json: \"reportAtSignIn\" entry 1 has no \"key\" (3 entries left out)"},
        // A misspelt key would never be reached: the store has no such counter.
        {R"({"reportAtSignIn": [{"achievement": "PRO", "key": "unlockedLevel", "atLeast": 41},
                                {"achievement": "Amateur", "key": "Sound", "atLeast": 1}]})",
         0,
         "a.json: \"reportAtSignIn\" entry 1 names no stored whole-number key: "
         "\"unlockedLevel\" (2 entries left out)"},
        {R"({"reportAtSignIn": {}})", 0,
         "a.json: no \"reportAtSignIn\" list; no achievements are checked at sign-in"},
        {"[1, 2", 0, "a.json: not a JSON object; no achievements are checked at sign-in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AchievementChecks r = AchievementChecks::parse(c.text, "a.json");
        EXPECT_EQ(r.checks.size(), c.kept);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(AchievementChecks, TheShippedFileReadsWhole) {
    const AchievementChecks& shipped = AchievementChecks::shipped();
    EXPECT_EQ(shipped.error, "");
    // An empty list could also come without an error, so at least one check is required.
    EXPECT_GE(shipped.checks.size(), 1u);
}

TEST(AchievementChecksFuzz, MutatedFilesGiveAtMostOneLineAndOnlyWholeEntries) {
    const int cases = pbtest::fuzzCases(300);
    for (int i = 0; i < cases; ++i) {
        // The case number is the seed, so a failing case can be repeated.
        pbtest::Mutator m(static_cast<uint64_t>(i));
        std::string text = m.mutate(kValid);
        AchievementChecks r = AchievementChecks::parse(text, "a.json");
        // An error can quote text from the file, such as an achievement name, and a line break in
        // there must not split the message.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << text;
        EXPECT_LE(r.checks.size(), 2u) << text;
        for (const auto& check : r.checks) {
            EXPECT_FALSE(check.key.empty()) << text;
            // The enum is compared as a number because a cast could hold a value outside the known
            // achievements.
            EXPECT_GE(static_cast<int>(check.achievement), 0);
            EXPECT_LT(static_cast<int>(check.achievement), pb::PlayGamesManager::kAchievementCount);
        }
    }
}
