/*
 * Starts the game twice on one preference store, signed out and then signed in, and checks that
 * signing in reports the achievements which the saved progress already earns. The store carries
 * the progress from the first world to the second.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "services/PlayGamesManager.h"
#include "support/TestWorld.h"

using pb::PlayGamesManager;
using pbtest::TestWorld;

namespace {

std::set<std::string> unlocked() {
    std::set<std::string> names;
    const nlohmann::json state = PlayGamesManager::stateJson();
    for (const auto& [name, at] : state["achievements"].items())
        names.insert(name);
    return names;
}

}  // namespace

TEST(SignInAchievements, WhatTheProgressShowsIsReportedAtSignIn) {
    // Progress made while signed out: nothing was queued then.
    auto progress = TestWorld::storeWith({{"FirstTime10", 1},
                                          {"FirstTime11", 1},
                                          {"enemiesKilled", 1000},
                                          {"currentXP", 19999},
                                          {"unlockedLevels", 6},
                                          {"maxWavesPassed", 10},
                                          {"chestsOpened", 4},
                                          {"busesBought", 5}});
    {
        // The inner scope ends the first world before the second one is built on the same store.
        TestWorld::Config c;
        c.store = progress;
        TestWorld w(c);
        w.step(0.2);
        EXPECT_FALSE(PlayGamesManager::IsAuthenticated());
        EXPECT_TRUE(unlocked().empty());
    }
    // The next start signs in (the film has been seen) and reports what holds.
    progress->setInt("FilmPlayed", 1);
    TestWorld::Config c;
    c.store = progress;
    TestWorld w(c);
    w.step(0.2);
    ASSERT_TRUE(PlayGamesManager::IsAuthenticated());
    // 19999 experience is one short of the last rank mark, so Experienced is expected and Legend
    // is not.
    EXPECT_EQ(unlocked(), (std::set<std::string>{"Killer", "Experienced", "Beginning", "Amateur",
                                                 "Surviver1", "Surviver2", "Trader1"}));
    // Reporting them again at a later sign-in is harmless.
    PlayGamesManager::AuthenticateUser();
    // Time for the repeated reports to arrive; the count must still be seven.
    w.step(0.2);
    EXPECT_EQ(unlocked().size(), 7u);
}
