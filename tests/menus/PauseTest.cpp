/*
 * Starts in the battle scene and checks what stops the game and what sets it going again: the
 * pause control, loss of focus, Continue, Restart, Exit and the lock on the settings button. The
 * tests compare the static flag GameIsFreezed with the page shown, and some with the engine's
 * clock, since a pause has to show in all of them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "menus/MenuWorld.h"
#include "menus/SettingsInGame.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

using pbtest::MenuWorld;

namespace {

// The battle has run 1.3 s when a test gets it: 0.3 s in the constructor and one more here. Tests
// take a reference to the world, so the returned pointer must outlive it.
std::unique_ptr<MenuWorld> battle() {
    auto m = std::make_unique<MenuWorld>(
        std::vector<pb::Options::Set>{{"PlayedTutorialHowToShoot", 1}}, false, "Scene");
    m->world.step(1);
    return m;
}

pb::Vec3 busPosition(MenuWorld& m) {
    pb::SceneObject* bus = m.world.scene().findWithTag("BUS");
    return bus ? bus->transform().position() : pb::Vec3{};
}

}  // namespace

TEST(Pause, EscapeStopsTheGameUntilContinue) {
    auto world = battle();
    MenuWorld& m = *world;
    pb::Clock& clock = m.world.engine().clock();
    // Escape presses the battle's pause control.
    m.click("Pause", 0.5);
    EXPECT_TRUE(pb::SettingsInGame::GameIsFreezed);
    EXPECT_EQ(m.page(), "Pause");
    double time = clock.time();
    pb::Vec3 bus = busPosition(m);
    // A full second of stick input while paused: neither the bus nor the clock may move, so both
    // are compared exactly.
    m.world.setStick({1, 0});
    m.world.step(1);
    m.world.setStick({});
    EXPECT_EQ(clock.time(), time);
    EXPECT_EQ(clock.timeScale(), 0.f);
    EXPECT_EQ(busPosition(m), bus);
    // The button has reached its full scale although game time stands still.
    EXPECT_FLOAT_EQ(m.find("Continue")->get<pb::RectTransform>()->localScale().x,
                    pb::SettingsInGame::kButtonScale);
    // Escape again is the tab's way back: Continue.
    m.click("Pause", 0.5);
    EXPECT_FALSE(pb::SettingsInGame::GameIsFreezed);
    EXPECT_EQ(m.page(), "Battle");
    EXPECT_GT(clock.time(), time);
    // The fixed step must be back at 0.02 s, or 50 steps a second, after the pause.
    EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), 0.02f);
    m.click("Pause", 0.2);
    m.click("Continue", 0.5);
    EXPECT_FALSE(pb::SettingsInGame::GameIsFreezed);
    EXPECT_GT(clock.timeScale(), 0.f);
}

TEST(Pause, LosingTheFocusPausesAndDoesNotGoOn) {
    auto world = battle();
    MenuWorld& m = *world;
    m.world.input().focusLost();
    m.world.step(0.5);
    EXPECT_TRUE(pb::SettingsInGame::GameIsFreezed);
    // A second loss of focus must not act as a toggle, the way a second Escape does.
    m.world.input().focusLost();
    m.world.step(0.5);
    EXPECT_TRUE(pb::SettingsInGame::GameIsFreezed);
}

TEST(Pause, RestartPlaysTheBattleAgainAndExitLeavesForTheMenu) {
    {
        // This world ends with its block, before the next one is built, because both work on the
        // same static flag.
        auto world = battle();
        MenuWorld& m = *world;
        m.click("Pause", 0.3);
        double before = m.world.engine().clock().time();
        m.click("Restart", 1);
        EXPECT_EQ(m.scene(), "Scene");
        EXPECT_FALSE(pb::SettingsInGame::GameIsFreezed);
        EXPECT_LT(m.world.engine().clock().time() - before, 5.f);
        // Two battles have started in this world by now, yet the line is logged once.
        EXPECT_TRUE(m.world.log().count("FIRST TIME!") == 1);
        EXPECT_GT(m.world.engine().clock().timeScale(), 0.f);
    }
    {
        auto world = battle();
        MenuWorld& m = *world;
        m.click("Pause", 0.3);
        m.click("Exit", 1);
        EXPECT_EQ(m.scene(), "Menu");
        EXPECT_FALSE(pb::SettingsInGame::GameIsFreezed);
        EXPECT_EQ(m.page(), "Main");
    }
}

TEST(Pause, TheSettingsButtonIgnoresTouchesWhileTheLessonHoldsIt) {
    auto world = battle();
    MenuWorld& m = *world;
    // Set once the battle is running and before the press, which must then leave the game
    // unpaused.
    pb::SettingsInGame::enabledToPressSettings = false;
    m.click("Pause", 0.3);
    EXPECT_FALSE(pb::SettingsInGame::GameIsFreezed);
    EXPECT_EQ(m.page(), "Battle");
}
