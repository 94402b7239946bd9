/*
 * Checks how ad settings are read from JSON. The first test takes the shipped settings, while the
 * others hand text straight to parse with a label that heads its error. Together they hold that a
 * valid text gives its own values and that a damaged one still leaves usable values with at most
 * one line of error.
 */
#include "content/AdSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Fuzz.h"

using pb::AdSettings;

namespace {

const std::string kValid = R"({"gameIds": {"playStore": "111", "other": "222"},
 "testMode": false, "placements": ["rewardedVideo", "video"], "cardSeconds": 4.5})";

}  // namespace

TEST(AdSettings, TheShippedFileReadsWithBothIdentifiersAndTheRewardedPlacement) {
    const AdSettings& s = AdSettings::shipped();
    EXPECT_TRUE(s.error.empty()) << s.error;
    EXPECT_FALSE(s.playStoreGameId.empty());
    EXPECT_FALSE(s.otherGameId.empty());
    EXPECT_NE(s.playStoreGameId, s.otherGameId);
    EXPECT_NE(std::find(s.placements.begin(), s.placements.end(), "rewardedVideo"),
              s.placements.end());
}

TEST(AdSettings, EveryValueReadsAndABadOneKeepsItsDefaultWithOneLine) {
    AdSettings good = AdSettings::parse(kValid, "ads.json");
    EXPECT_TRUE(good.error.empty()) << good.error;
    EXPECT_EQ(good.playStoreGameId, "111");
    EXPECT_EQ(good.otherGameId, "222");
    EXPECT_FALSE(good.testMode);
    EXPECT_EQ(good.placements, (std::vector<std::string>{"rewardedVideo", "video"}));
    EXPECT_FLOAT_EQ(good.cardSeconds, 4.5f);

    // The key playStore is absent, other is a number, testMode is a string and cardSeconds is
    // negative, yet the error is the single line about playStore. The absent placements list falls
    // back to one entry.
    AdSettings bad = AdSettings::parse(
        R"({"gameIds": {"other": 5}, "testMode": "yes", "cardSeconds": -1})", "ads.json");
    EXPECT_EQ(bad.error, "ads.json: no \"gameIds\" \"playStore\"");
    EXPECT_TRUE(bad.otherGameId.empty());
    EXPECT_TRUE(bad.testMode);
    EXPECT_FLOAT_EQ(bad.cardSeconds, 5);
    EXPECT_EQ(bad.placements, std::vector<std::string>{"rewardedVideo"});
}

TEST(AdSettingsFuzz, MutatedFilesGiveAtMostOneLineAndSaneValues) {
    const int cases = pbtest::fuzzCases(300);
    for (int i = 0; i < cases; ++i) {
        pbtest::Mutator m(static_cast<uint64_t>(i));
        std::string text = m.mutate(kValid);
        AdSettings r = AdSettings::parse(text, "ads.json");
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << text;
        // A NaN would fail this check and the next one, since both comparisons are false for it.
        EXPECT_GT(r.cardSeconds, 0) << text;
        EXPECT_LE(r.cardSeconds, 60) << text;
        EXPECT_FALSE(r.placements.empty()) << text;
        for (const auto& p : r.placements)
            EXPECT_FALSE(p.empty()) << text;
    }
}
