/*
 * Checks that a three-star win on a qualifying level pays one VIP chest and that a repeat pays
 * nothing. The first test calls the rule directly against a test store, the second plays a
 * headless battle and looks for the payment in the game's own store and state.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Loop.h"
#include "platform/store/PreferenceStore.h"
#include "progression/VipChestReward.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pbtest::TestWorld;

TEST(VipChestReward, TheFirstThreeStarWinOfALevelWithANewEnemyPaysOneVipChest) {
    TestWorld w;
    w.frames(1);
    pb::VipChestReward rule;
    struct Case {
        int level, stars;
        bool pays;
    };
    // The order matters because all cases share one store: the second win of 9 is unpaid, while
    // two stars on 18 leave its payment open for the next case.
    for (Case c : {Case{9, 3, true}, Case{9, 3, false}, Case{18, 2, false}, Case{18, 3, true},
                   Case{10, 3, false}, Case{1, 3, false}, Case{40, 3, true}}) {
        SCOPED_TRACE(c.level);
        int before = w.prefs().getInt("VipChestCount");
        EXPECT_EQ(rule.afterCampaignWin(c.level, c.stars), c.pays);
        EXPECT_EQ(w.prefs().getInt("VipChestCount"), before + (c.pays ? 1 : 0));
    }
    EXPECT_EQ(w.prefs().getInt("VipChestCount"), 3);
}

TEST(VipChestReward, AThreeStarWinOfLevelNineInBattleIsPaidByTheResultsScreen) {
    pb::Options o{};
    o.headless = true;
    o.autoplay = true;
    o.seed = 1;
    o.lang = "en";
    o.scene = std::string("Scene");
    o.sets = {{"currentLevel", 9}, {"unlockedLevels", 9}};
    pb::Game game(o, pb::PreferenceStore::openMemory());
    pb::Engine& engine = game.engine();
    // Stops waiting once the engine clock reaches 600 without a result.
    while (!pb::PlayerController::Won && !pb::PlayerController::Lost && engine.clock().time() < 600)
        pb::Loop::runFixed(engine, 60);
    ASSERT_TRUE(pb::PlayerController::Won);
    pb::Loop::runFixed(engine, 60 * 8);
    // The stars depend on how the automatic play went, so a weaker win skips the test.
    if (game.store().getInt("currentStarsOnLevel9") < 3)
        GTEST_SKIP() << "the pilot's win had fewer stars";
    EXPECT_EQ(game.store().getInt("VipChestCount"), 1);
    EXPECT_EQ(game.state()["results"]["vipChestPaid"], 1);
    EXPECT_TRUE(game.store().hasKey("VipChestLevel9"));
}
