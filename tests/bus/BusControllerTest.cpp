#include <gtest/gtest.h>

#include "abilities/sputnikCount.h"
#include "bus/BusController.h"
#include "bus/FireButton.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::BusController;
using pbtest::TestWorld;

TEST(BusController, StatsComeFromTheUpgradeLevelsOfTheChosenBus) {
    for (int level : {0, 25}) {
        SCOPED_TRACE(level);
        TestWorld w(
            TestWorld::battle({{"currentLevel", 3},
                               {"0HEALTH", level},
                               {"0SPEED", level},
                               {"0RELOADTIME", level},
                               {"0BLASTRADIUS", level},
                               {"1SPEED", 25 - level}}));  // another bus's levels do not count
        auto& bus = w.on<BusController>("BUS");
        EXPECT_FLOAT_EQ(bus.MaxHealth, level ? 1000.f : 500.f);
        EXPECT_FLOAT_EQ(bus.Health, bus.MaxHealth);
        EXPECT_NEAR(bus.Speed, level ? 5.5f : 4.f, 1e-4);
        EXPECT_NEAR(bus.ShootDelay, level ? 1.8f : 2.5f, 1e-4);
        EXPECT_NEAR(bus.BlastRadius, level ? 1.1f : 0.6f, 1e-4);
    }
}

TEST(BusController, DamageSecondChanceAndDeath) {
    {
        // A shield keeps the health, but a bus at zero still gets the offer.
        TestWorld w(TestWorld::battle({{"currentLevel", 3}}));
        auto& bus = w.on<BusController>("BUS");
        bus.CanBeDamaged = false;
        bus.takeDamage(100);
        EXPECT_FLOAT_EQ(bus.Health, bus.MaxHealth);
        bus.CanBeDamaged = true;
        bus.takeDamage(bus.MaxHealth);
        EXPECT_TRUE(BusController::agreedToWatchAd);
        EXPECT_TRUE(w.tagged("Secondchance").child(0)->activeSelf());
        EXPECT_FALSE(pb::PlayerController::Lost);
        bus.Revive();
        EXPECT_FLOAT_EQ(bus.Health, bus.MinHealth);
        EXPECT_TRUE(pb::PlayerController::HealedByWatchingAd);
        EXPECT_FALSE(w.tagged("Secondchance").child(0)->activeSelf());
        bus.takeDamage(bus.MinHealth + 1);  // the offer is used up: the bus dies
        EXPECT_TRUE(pb::PlayerController::Lost);
        EXPECT_EQ(w.scene().findWithTag("PLAYER"), nullptr);
    }
    for (bool deathmatch : {true, false}) {
        // Deathmatch never offers it, and neither does a device without network.
        TestWorld w(TestWorld::battle(
            {{"currentLevel", 3},
             {"currentMode", std::string(deathmatch ? "Deathmatch" : "Campaign")}},
            /*offline=*/!deathmatch));
        auto& bus = w.on<BusController>("BUS");
        bus.takeDamage(bus.MaxHealth * 2);
        EXPECT_FALSE(BusController::agreedToWatchAd);
        EXPECT_TRUE(pb::PlayerController::Lost);
        EXPECT_FALSE(w.tagged("Secondchance").child(0)->activeSelf());
    }
}

TEST(BusController, AmmunitionRuleFromLevelFifteen) {
    struct Case {
        int level;
        int energy;
        bool fires;
    };
    for (Case c : {Case{14, 0, true}, Case{15, 0, false}, Case{15, 1, true}}) {
        SCOPED_TRACE(c.level);
        TestWorld w(TestWorld::battle({{"currentLevel", c.level}}));
        w.step(0.1);
        pb::sputnikCount::count = c.energy;
        w.holdFire(true);
        w.step(0.2);
        EXPECT_EQ(BusController::TimesShooted, c.fires ? 1 : 0);
        // From level 15 on every shot costs one unit of energy.
        EXPECT_EQ(pb::sputnikCount::count, c.fires && c.level >= 15 ? c.energy - 1 : c.energy);
        w.holdFire(false);
        w.step(0.1);
    }
}
