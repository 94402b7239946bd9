/*
 * Checks the coins a star panel pays for beating the stars stored for its level. Each case starts
 * a battle at level 7 with a stored count, spawns the panel for the new count and compares purse,
 * stored stars and labels.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/StarsCounting.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using pb::StarsCounting;
using pbtest::TestWorld;

TEST(StarsCounting, PaysForTheImprovementOverTheStoredStarsOnce) {
    struct Case {
        int stars, stored, coins;
    };
    // Every improvement pays by the table; a stored count at or above the
    // panel's pays nothing.
    const Case cases[] = {{3, 0, 100}, {3, 1, 70}, {3, 2, 50}, {2, 0, 50}, {2, 1, 20},
                          {1, 0, 30},  {3, 3, 0},  {2, 2, 0},  {2, 3, 0},  {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars over " + std::to_string(c.stored));
        TestWorld w(TestWorld::battle({{"currentLevel", 7}, {"S7", c.stored}}, true));
        // Read before the panel exists, so the difference below is what the panel paid.
        int before = w.prefs().getInt("Coins");
        pb::SceneObject* canvas = w.scene().find("BattleUI");
        ASSERT_NE(canvas, nullptr);
        pb::SceneObject* o =
            w.engine().templates().spawnAsBuilt("StarsPanel" + std::to_string(c.stars), canvas);
        ASSERT_NE(o, nullptr);
        StarsCounting& panel = *o->get<StarsCounting>();
        EXPECT_EQ(panel.NameStarsLevel.name(), "S7");
        w.step(0.1);
        EXPECT_EQ(panel.paid, c.coins);
        EXPECT_EQ(w.prefs().getInt("Coins") - before, c.coins);
        // The stored count never drops: 2 stars over 3 leave 3.
        EXPECT_EQ(w.prefs().getInt("S7"), std::max(c.stars, c.stored));
        // Exactly one of the two objects is on, depending on whether there was a payment.
        EXPECT_EQ(panel.RCT->activeSelf(), c.coins == 0);
        EXPECT_EQ(panel.RT->object().activeSelf(), c.coins != 0);
        if (c.coins) {
            EXPECT_EQ(panel.RT->text, "REWARD + " + std::to_string(c.coins));
            EXPECT_EQ(panel.PlusCoins->text, "+ " + std::to_string(c.coins));
        }
        // The stars come one by one, as many as the panel stands for.
        EXPECT_FALSE(panel.Star1->activeSelf());
        w.step(1.6);
        EXPECT_TRUE(panel.Star1->activeSelf());
        EXPECT_EQ(panel.Star2->activeSelf(), c.stars > 1);
        EXPECT_EQ(panel.Star3->activeSelf(), c.stars == 3);
    }
}
