/*
 * Plays a recorded input script from the menu into a battle and checks the player's progress at
 * chosen moments. The script supplies the touches; the test only moves time on and compares the
 * store, the shop's JSON state and finally the live bus.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "bus/BusController.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "progression/ShopRules.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

namespace {

// The shop's scripted run (scripts/input/shop-run.txt), with the store looked at after each step.
TEST(ShopRun, AFreshPlayerBuysBusTwoItsFirstAlterationAHealthLevelAndAChestThenFliesIt) {
    pbtest::TestWorld::Config c;
    c.scene = "Menu";
    c.sets = {{"Coins", 100000}};
    pbtest::TestWorld w(c);
    ASSERT_TRUE(w.input().playScriptFile(PARABUS_SOURCE_DIR "/scripts/input/shop-run.txt"));
    auto shop = [&] { return pb::shop::stateJson(); };
    auto at = [&](double t) {
        // Takes moments on the script's time line and steps by the difference, so at(13.2) after
        // at(8.5) advances 4.7. The moments must therefore rise from call to call.
        static double now = 0;
        w.step(t - now);
        now = t;
    };
    at(8.5);  // back in the menu after the first battle
    EXPECT_EQ(w.engine().scenes().current(), "Menu");
    at(13.2);
    EXPECT_TRUE(shop()["buses"][2]["owned"].get<bool>());
    const int afterBus = shop()["coins"].get<int>();
    // The price is not repeated here; a balance below the start is enough to show that the bus was
    // paid for.
    EXPECT_LT(afterBus, 100000);
    at(14.8);
    EXPECT_EQ(w.prefs().getString("2FIRST"), "Bought");
    EXPECT_EQ(shop()["buses"][2]["alterationChosen"], "FIRST");
    at(15.3);
    EXPECT_EQ(w.prefs().getInt("2HEALTH"), 1);
    at(18.0);
    EXPECT_EQ(w.prefs().getInt("chestsOpened"), 1);
    EXPECT_EQ(w.prefs().getInt("OrdinaryChestCount"), 2);
    at(22.0);
    EXPECT_EQ(w.prefs().getInt("currentModel"), 2);
    EXPECT_EQ(shop()["chosenBus"], 2);
    ASSERT_EQ(w.engine().scenes().current(), "Scene");
    // Looked up only after the scene is known to be the battle, since this BUS object belongs to
    // it.
    auto& bus = w.on<pb::BusController>("BUS");
    EXPECT_EQ(bus.busIndex, 2);
    EXPECT_EQ(bus.CurrentWeapon, pb::BusController::Weapons::Lasers);
    EXPECT_EQ(w.prefs().getInt("2currentAlteration"), 1);
    // At least 1 rather than exactly 1, because the chest opened in between may have raised the
    // level further.
    EXPECT_GE(w.prefs().getInt("2HEALTH"), 1);
    at(30.0);
    EXPECT_EQ(w.engine().scenes().current(), "Scene");
    EXPECT_FALSE(pb::PlayerController::Lost);
    EXPECT_EQ(w.on<pb::BusController>("BUS").busIndex, 2) << "bus 2 flies the battle";
}

}  // namespace
