/*
 * Ends battles by hand in an offline test world and checks what the results screen pays, shows and
 * stores, and where its button leads. A test builds a world from preset options, sets the static
 * battle state, starts the ending and steps game time until the results have counted out. Rewards
 * are measured as differences from preferences read just before the ending. The static fields
 * outlive a world, so they are set after battle() and, where a later test could trip over them,
 * put back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bus/BusController.h"
#include "levels/ContinueButton.h"
#include "levels/DeathmatchLevelController.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::ContinueButton;
using pb::PlayerController;
using pbtest::TestWorld;

namespace {

// School health is static, so a school felled by an earlier case would still be down here. It is
// refilled before the world is built.
std::unique_ptr<TestWorld> battle(std::vector<pb::Options::Set> sets) {
    PlayerController::SetFullHpSchool();
    auto w = std::make_unique<TestWorld>(TestWorld::battle(std::move(sets), /*offline=*/true));
    w->step(0.1);
    return w;
}

ContinueButton& results(TestWorld& w) {
    return w.on<ContinueButton>("ContinueButton");
}

// The level is won with the schools as they stand; the results count out.
void win(TestWorld& w) {
    // No enemy is killed, so the win is staged: the camera sequence is started and the flag set by
    // hand. The step below adds up to 6.4 s; at 4 s the stars have not finished, as the Continue
    // test asserts.
    w.on<pb::CameraFollow>("cameraFollow").ifPlayerWon();
    PlayerController::Won = true;
    w.step(3 + 0.5 + 0.5 + 3 * 0.6 + 0.6);
}

int coins(TestWorld& w) {
    return w.prefs().getInt("Coins");
}

}  // namespace

TEST(ContinueButton, StarPrizesArePaidOnceAndAReplayStillPaysTwentyFive) {
    struct Case {
        const char* name;
        std::vector<int> paidBefore;  // stars whose prize was paid on an earlier win
        bool leftFallen;              // costs a star
        int stars, coins, xp;
    };
    // Each newly earned star pays 100 coins and 25 experience: three new ones give 300 and 75, one
    // new one 100 and 25. A win with no new star pays a flat 25 coins and no experience.
    const Case cases[] = {
        {"first win, three stars", {}, false, 3, 300, 75},
        {"replay, all paid", {1, 2, 3}, false, 3, 25, 0},
        {"replay, a new third star", {1, 2}, false, 3, 100, 25},
        {"two stars, none paid", {}, true, 2, 200, 50},
        {"two stars, both paid", {1, 2}, true, 2, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nine levels are unlocked in all cases, even the first win, so only the stored star keys
        // tell a paid prize from an unpaid one.
        std::vector<pb::Options::Set> sets{{"currentLevel", 5}, {"unlockedLevels", 9}};
        for (int star : c.paidBefore)
            sets.push_back({"gotPriceStar" + std::to_string(star) + "Level5", std::string("true")});
        auto w = battle(sets);
        // This must follow battle(), which refills the schools.
        if (c.leftFallen) PlayerController::leftHP = 0;
        int before = coins(*w);
        int xpBefore = w->prefs().getInt("currentXP");
        win(*w);
        ContinueButton& r = results(*w);
        EXPECT_TRUE(r.starsPlayed);
        EXPECT_TRUE(ContinueButton::FinalMenuIsStarted);
        EXPECT_EQ(r.record.stars, c.stars);
        EXPECT_EQ(coins(*w) - before, c.coins);
        EXPECT_EQ(r.record.coinsPaid, c.coins);
        EXPECT_EQ(w->prefs().getInt("currentXP") - xpBefore, c.xp);
        // A star is marked when earned now or paid before. The size of paidBefore serves as the
        // highest paid star only because the lists run from 1 without gaps.
        for (int star = 1; star <= 3; ++star)
            EXPECT_EQ(
                w->prefs().getString("gotPriceStar" + std::to_string(star) + "Level5"),
                star <= c.stars || star <= static_cast<int>(c.paidBefore.size()) ? "true" : "");
        EXPECT_EQ(r.campaign.coinsRewardTxt->text, "+ " + std::to_string(c.coins));
        for (int star = 0; star < 3; ++star)
            EXPECT_EQ(r.campaign.stars[static_cast<size_t>(star)]->child(1)->activeSelf(),
                      star < c.stars);
        EXPECT_TRUE(w->log().contains("CONTINUEBUTTON: " + std::to_string(c.stars)));
    }
}

TEST(ContinueButton, TheChestOfAChestLevelOnlyOnItsFirstWin) {
    struct Case {
        int level, unlocked;
        int chests;
    };
    // Level 4 has the chest flag, level 5 not; a level below the furthest is a replay.
    for (Case c : {Case{4, 4, 1}, Case{4, 6, 0}, Case{5, 5, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.unlocked));
        auto w = battle({{"currentLevel", c.level}, {"unlockedLevels", c.unlocked}});
        int before = w->prefs().getInt("OrdinaryChestCount");
        win(*w);
        EXPECT_EQ(w->prefs().getInt("OrdinaryChestCount") - before, c.chests);
        EXPECT_EQ(results(*w).campaign.chestRewardTxt->text, c.chests ? "CHEST X1" : "CHEST X0");
        EXPECT_EQ(w->game().state()["results"]["chestPaid"], c.chests);
    }
}

TEST(ContinueButton, TheLocalAchievementsOfTheLevelAreAskedForInOrder) {
    {
        auto w = battle({{"currentLevel", 6}, {"unlockedLevels", 6}});
        // Set before win(), because the results read it while they play.
        pb::BusController::MaxMultiKillCount = 4;
        win(*w);
        // Untouched bus and schools, no shot, no ability, a multi-kill of four.
        nlohmann::json state = w->game().state()["results"];
        EXPECT_EQ(state["achievementsRequested"],
                  (std::vector<std::string>{"PRISTINE", "UNDAMAGED", "PACIFIST", "HARDCORE",
                                            "MULTIKILL 4"}));
    }

    auto damaged = battle({{"currentLevel", 1}, {"unlockedLevels", 1}});
    // Each of the next three lines spoils a different achievement: the bus loses health, a school
    // is damaged and shots are counted.
    damaged->on<pb::BusController>("BUS").takeDamage(10);
    PlayerController::rightHP = 0.5f;
    pb::BusController::TimesShooted = 2;
    win(*damaged);
    EXPECT_TRUE(damaged->game().state()["results"]["achievementsRequested"].empty())
        << "a hurt bus, a hurt school, shots fired, and level 1 is never HARDCORE";
}

TEST(ContinueButton, ContinueLeadsToTheNextLevelAndAfterLevelFortyBackToTheMenu) {
    struct Case {
        int level;
        bool waitForStars;
        int levelAfter;
        std::string to;
    };
    for (const Case& c :
         {Case{5, true, 6, "Scene"}, Case{40, true, 40, "Menu"}, Case{40, false, 40, "Scene"}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.waitForStars ? "" : " before the stars"));
        auto w = battle({{"currentLevel", c.level}, {"unlockedLevels", c.level}});
        w->on<pb::CameraFollow>("cameraFollow").ifPlayerWon();
        PlayerController::Won = true;
        // 7.5 s lies beyond the 6.4 s the results need and 4 s falls short of it. The assertion
        // after it guards both choices, since a change in timing would otherwise turn one case
        // into the other.
        w->step(c.waitForStars ? 7.5 : 4.0);
        ASSERT_EQ(results(*w).starsPlayed, c.waitForStars);
        w->click("Continue");
        w->step(0.3);
        // The next level is stored while the fade is still running, before any scene change.
        EXPECT_EQ(w->prefs().getInt("currentLevel"), c.levelAfter);
        EXPECT_EQ(w->scene().name(), "Scene") << "the fade comes first";
        w->step(0.4);
        if (c.to == "Menu") {
            // The one way out of a battle, to the menu.
            EXPECT_EQ(w->scene().name(), "Menu");
        } else {
            // The old and the new battle share this scene name, so the reset win flag and a
            // results record not yet shown are what prove the reload.
            EXPECT_EQ(w->scene().name(), "Scene");
            EXPECT_FALSE(PlayerController::Won) << "a new battle has started";
            EXPECT_EQ(w->scene().findWithTag("ContinueButton")->get<ContinueButton>()->record.shown,
                      false);
        }
    }
}

TEST(ContinueButton, DeathmatchPaysTheRecordRewardOrTheWaveReward) {
    struct Case {
        const char* name;
        bool record;
        int unlocked, best, wave;
        int coins, chests, xp;
    };
    // The record pays 3 * 7 * 10 = 210 coins. Without one, wave 4 pays 4 * 5 = 20 coins below 20
    // unlocked levels and 4 * 10 = 40 from 20 on.
    const Case cases[] = {
        {"new record", true, 3, 7, 7, 3 * 7 * 10, 1, 100},
        {"no record, under 20 levels", false, 19, 9, 4, 4 * 5, 0, 20},
        {"no record, from 20 levels", false, 20, 9, 4, 4 * 10, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = battle({{"currentMode", std::string("Deathmatch")},
                         {"unlockedLevels", c.unlocked},
                         {"maxWavesPassed", c.best}});
        pb::DeathmatchLevelController::newRecordSet = c.record;
        PlayerController::Wave = c.wave;
        int before = coins(*w), chests = w->prefs().getInt("OrdinaryChestCount");
        int xp = w->prefs().getInt("currentXP");
        ContinueButton& r = results(*w);
        // Opens the results directly, without a lost run or the camera, so 0.7 s is enough.
        r.SetFinalMenu();
        w->step(0.7);
        EXPECT_EQ(coins(*w) - before, c.coins);
        EXPECT_EQ(w->prefs().getInt("OrdinaryChestCount") - chests, c.chests);
        EXPECT_EQ(w->prefs().getInt("currentXP") - xp, c.xp);
        EXPECT_EQ(r.deathmatch.coinsRewardTxt->text, "+ " + std::to_string(c.coins));
        EXPECT_EQ(r.deathmatch.chestRewardTxt->text, c.chests ? "CHEST X1" : "CHEST X0");
        const std::string& greeting = r.deathmatch.greetingsTxt->text;
        // Only the last character is compared, which works while the best wave has one digit, as 7
        // does here.
        if (c.record)
            EXPECT_EQ(greeting.substr(greeting.size() - 1), std::to_string(c.best)) << greeting;
        else
            EXPECT_TRUE(greeting == "GOOD!" || greeting == "THAT'S STILL DECENT!" ||
                        greeting == "BETTER LUCK NEXT TIME!")
                << greeting;
        EXPECT_TRUE(r.deathmatch.Container->activeSelf());
        EXPECT_FALSE(r.campaign.Container->activeSelf());
        // The flag is static and would otherwise carry a record into later tests.
        pb::DeathmatchLevelController::newRecordSet = false;
    }
}

TEST(ContinueButton, TheControlsSlideOffTheScreenOnceTheBattleIsWon) {
    auto w = battle({{"currentLevel", 5}, {"unlockedLevels", 5}});
    ContinueButton& r = results(*w);
    ASSERT_FALSE(r.gosToMove.empty());
    pb::SceneObject* fire = r.gosToMove.back().get();
    float y0 = fire->transform().position().y;
    float goal = r.pointToMove->transform().position().y;
    // The slide must go downwards, or the distance measured below would have the wrong sign.
    ASSERT_LT(goal, y0);
    w->on<pb::CameraFollow>("cameraFollow").ifPlayerWon();
    PlayerController::Won = true;
    w->step(1);
    float moved = y0 - fire->transform().position().y;
    EXPECT_NEAR(moved, ContinueButton::kSlideSpeed * r.unitsPerWorldUnit, 10);
    // Long after arrival the control must rest exactly on the goal, neither short of it nor past
    // it.
    w->step(10);
    EXPECT_FLOAT_EQ(fire->transform().position().y, goal);
}
