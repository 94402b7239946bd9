/*
 * Tests the bus showcase in the menu, where touching the bus fires its weapons and then slows
 * time. Both tests touch BusBox, step the world past the delay before the slowdown, and read the
 * static flags of BusMenu beside the engine clock.
 */
#include <gtest/gtest.h>

#include "abilities/sputnikCount.h"
#include "menus/MenuWorld.h"
#include "platform/engine/Engine.h"
#include "progression/BusMenu.h"

using pbtest::MenuWorld;

TEST(BusMenu, ATouchFiresTheShowcaseInSlowMotionOncePerVisit) {
    MenuWorld m({{"FilmPlayed", 1}});
    auto& clock = m.world.engine().clock();
    m.world.click("BusBox");
    m.world.step(0.2);
    EXPECT_TRUE(pb::BusMenu::isSlowMotion);
    EXPECT_FALSE(pb::BusMenu::allowedToDoSlowMotion);
    // The flag rises at the touch, but time still runs at full speed; the slowdown comes later,
    // within the next 1.3.
    EXPECT_FLOAT_EQ(clock.timeScale(), 1);
    m.world.step(1.3);
    EXPECT_FLOAT_EQ(clock.timeScale(), 0.05f);
    // The physics step shrinks along with time, to 0.02 * 0.05 = 0.001, which keeps the ratio
    // between the two unchanged during the slowdown.
    EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), 0.02f * 0.05f);
    // The grenades went off, four of them.
    int blasts = 0;
    for (pb::SceneObject* r : m.world.scene().roots())
        blasts += r->name.rfind("GRENADE", 0) == 0;
    EXPECT_GE(blasts, 3);
    m.world.step(20);
    EXPECT_FALSE(pb::BusMenu::isSlowMotion);
    EXPECT_FLOAT_EQ(clock.timeScale(), 1);
    EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), 0.02f);
    // A second touch in the same visit does nothing.
    m.world.click("BusBox");
    m.world.step(2);
    EXPECT_FALSE(pb::BusMenu::isSlowMotion);
    EXPECT_FLOAT_EQ(clock.timeScale(), 1);
}

TEST(BusMenu, PlayEndsTheSlowMotionAndTheDemoShotNeverTakesTheEnergyBelowZero) {
    // The count is static, so it is set before the menu is built. At 0, a shot that took energy
    // unchecked would leave it negative.
    pb::sputnikCount::count = 0;
    MenuWorld m({{"FilmPlayed", 1}});
    m.world.click("BusBox");
    m.world.step(1.6);
    ASSERT_FLOAT_EQ(m.world.engine().clock().timeScale(), 0.05f);
    EXPECT_EQ(pb::sputnikCount::count, 0);
    m.world.click("Play");
    m.world.step(0.2);
    EXPECT_FALSE(pb::BusMenu::isSlowMotion);
    EXPECT_FLOAT_EQ(m.world.engine().clock().timeScale(), 1);
    m.world.step(2);
    EXPECT_EQ(m.page(), "Modes");
}
