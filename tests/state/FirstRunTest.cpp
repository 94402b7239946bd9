/*
 * Checks what the start of the game writes into the preferences of a new installation, of an older
 * one, and when values are given at launch. Building a TestWorld already runs the first-run check,
 * so the tests mostly construct one and read its store. Two marker keys steer the check: with
 * neither FirstTime10 nor FirstTime11 the full starting set is written, with just FirstTime10 the
 * stars are reset and FirstTime11 is added, and with both a further run adds nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "state/FirstRun.h"
#include "support/TestWorld.h"

using pbtest::TestWorld;

namespace {

std::set<std::string> keysOf(const pb::PreferenceStore& s) {
    std::set<std::string> keys;
    for (const auto& e : s.entries())
        keys.insert(e.key);
    return keys;
}

// The complete expected set: 16 single keys, 80 star keys for 40 levels and 10 keys for five
// buses, 106 in total. A new starting preference has to be added here too, or the exact comparison
// fails.
std::set<std::string> firstRunKeys() {
    std::set<std::string> k = {"OrdinaryChestCount",
                               "Sound",
                               "Vibration",
                               "Music",
                               "Coins",
                               "currentModel",
                               "chestsOpened",
                               "maxWavesPassed",
                               "unlockedLevels",
                               "currentLevel",
                               "busesBought",
                               "0",
                               "currentRank",
                               "currentXP",
                               "FirstTime10",
                               "FirstTime11"};
    for (int n = 1; n <= 40; ++n) {
        k.insert("bestStarsOnLevel" + std::to_string(n));
        k.insert("currentStarsOnLevel" + std::to_string(n));
    }
    for (int b = 0; b < 5; ++b) {
        k.insert(std::to_string(b) + "DEFAULT");
        k.insert(std::to_string(b) + "currentAlteration");
    }
    return k;
}

}  // namespace

TEST(FirstRun, FreshInstallationGetsExactlyTheStartingKeysOnce) {
    for (bool haptics : {false, true}) {
        SCOPED_TRACE(haptics ? "with haptics" : "without haptics");
        TestWorld::Config c;
        c.haptics = haptics;
        TestWorld w(c);
        auto& p = w.prefs();
        std::set<std::string> got = keysOf(p), want = firstRunKeys(), extra, missing;
        // Taking the difference in both directions lets a failure name the offending key. The
        // algorithm needs sorted input, which std::set provides.
        std::set_difference(got.begin(), got.end(), want.begin(), want.end(),
                            std::inserter(extra, extra.end()));
        std::set_difference(want.begin(), want.end(), got.begin(), got.end(),
                            std::inserter(missing, missing.end()));
        // The message is evaluated only when the check fails, so begin() is not dereferenced on an
        // empty set.
        EXPECT_TRUE(extra.empty()) << "unexpected key " << *extra.begin();
        EXPECT_TRUE(missing.empty()) << "missing key " << *missing.begin();
        EXPECT_EQ(w.log().count("FIRST TIME!"), 1);
        EXPECT_EQ(p.getInt("Coins"), 100);
        EXPECT_EQ(p.getInt("OrdinaryChestCount"), 3);
        EXPECT_EQ(p.getString("0"), "Bought");
        EXPECT_EQ(p.getString("4DEFAULT"), "Bought");
        EXPECT_EQ(p.getString("Vibration"), haptics ? "ON" : "OFF");
        // The mode stays unset until the opening film or a mode button sets it.
        EXPECT_FALSE(p.hasKey("currentMode"));

        auto before = p.entries();
        pb::CheckIfFirstTime();
        EXPECT_EQ(p.entries().size(), before.size());
        EXPECT_EQ(w.log().count("FIRST TIME!"), 1);
    }
}

TEST(FirstRun, OlderInstallationOnlyLosesItsStars) {
    TestWorld::Config c;
    c.store = TestWorld::storeWith({{"FirstTime10", 1},
                                    {"Coins", 777},
                                    {"bestStarsOnLevel7", 3},
                                    {"currentStarsOnLevel40", 2},
                                    {"currentMode", std::string("Deathmatch")}});
    TestWorld w(c);
    auto& p = w.prefs();
    EXPECT_EQ(p.getInt("Coins"), 777);
    EXPECT_EQ(p.getString("currentMode"), "Deathmatch");
    // Stars are reset by writing zeros, not by removing keys: the store began with two star keys,
    // and the size below needs 80.
    EXPECT_EQ(p.getInt("bestStarsOnLevel7"), 0);
    EXPECT_EQ(p.getInt("currentStarsOnLevel40"), 0);
    EXPECT_TRUE(p.hasKey("FirstTime11"));
    EXPECT_EQ(p.entries().size(), 84u);  // 80 star keys, three others, the new marker
    EXPECT_EQ(w.log().count("FIRST TIME!"), 0);
}

TEST(FirstRun, ValuesFromTheCommandLineComeAfterTheCheck) {
    TestWorld::Config c;
    // A fresh store gets 100 coins from the first-run check, so 5000 survives only if these values
    // are applied after it.
    c.sets = {{"Coins", 5000}, {"currentLevel", 12}};
    TestWorld w(c);
    EXPECT_EQ(w.prefs().getInt("Coins"), 5000);
    EXPECT_EQ(w.prefs().getInt("currentLevel"), 12);
}
