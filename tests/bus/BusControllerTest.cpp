/*
 * Each test builds its own battle from stored preference values, takes the bus by its tag, then
 * reads the stats it derived or drives it with damage and held fire. Shots are judged through
 * shared static state: BusController::TimesShooted counts them and pb::sputnikCount::count holds
 * the energy that pays for them. Energy is therefore set once the battle is running and before
 * fire is held.
 */
#include <gtest/gtest.h>

#include "abilities/sputnikCount.h"
#include "bus/BusController.h"
#include "bus/FireButton.h"
#include "prefs/PrefKeys.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::BusController;
using pbtest::TestWorld;

TEST(BusController, StatsComeFromTheUpgradeLevelsOfTheChosenBus) {
    // The two ends of the upgrade range. Bus 1 gets the opposite end, 25 at level 0 and 0 at level
    // 25, so reading its key by mistake would shift the speed in both passes.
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
        // Reloading is the one stat that shrinks with upgrades, from 2.5 seconds to 1.8; the
        // others grow.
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
        // A hit of exactly MaxHealth brings the bus to zero, which opens the offer instead of
        // losing the battle.
        bus.takeDamage(bus.MaxHealth);
        // The flag is already true while the offer is merely on screen: Revive has not been called
        // yet.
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
    // Each pass has a single reason to withhold the offer: Deathmatch runs online, Campaign runs
    // offline.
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
    // Level 14 fires with no energy, level 15 refuses at 0, and level 15 with 1 fires and ends at
    // 0.
    for (Case c : {Case{14, 0, true}, Case{15, 0, false}, Case{15, 1, true}}) {
        SCOPED_TRACE(c.level);
        TestWorld w(TestWorld::battle({{"currentLevel", c.level}}));
        w.step(0.1);
        pb::sputnikCount::count = c.energy;
        w.holdFire(true);
        // Far shorter than the 2.5 second reload, so holding fire gives one shot at most. The
        // expected counts of 1, 0 and 1 also need TimesShooted to start from zero in each battle.
        w.step(0.2);
        EXPECT_EQ(BusController::TimesShooted, c.fires ? 1 : 0);
        // From level 15 on every shot costs one unit of energy.
        EXPECT_EQ(pb::sputnikCount::count, c.fires && c.level >= 15 ? c.energy - 1 : c.energy);
        w.holdFire(false);
        w.step(0.1);
    }
}

TEST(BusController, StoredUpgradeLevelsOutsideZeroToTwentyFiveReadAsTheNearestEnd) {
    using pb::keys::busBLASTRADIUS, pb::keys::busHEALTH, pb::keys::busRELOADTIME,
        pb::keys::busSPEED;
    struct Case {
        const char* parameter;
        // The function that builds the key for a bus; it is called with bus 0 below, matching the
        // "0" put before the parameter name in the stored value.
        pb::IntKey (*key)(int bus);
        int stored;
        int readAs;
    };
    const Case cases[] = {
        {"BLASTRADIUS", busBLASTRADIUS, 500, 25},
        {"BLASTRADIUS", busBLASTRADIUS, -7, 0},
        // past the top level the reload would turn negative
        {"RELOADTIME", busRELOADTIME, 1000, 25},
        {"HEALTH", busHEALTH, 26, 25},
        {"HEALTH", busHEALTH, -100, 0},
        {"SPEED", busSPEED, 2147483647, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " " + std::to_string(c.stored));
        TestWorld w(
            TestWorld::battle({{"currentLevel", 3}, {std::string("0") + c.parameter, c.stored}}));
        auto& bus = w.on<BusController>("BUS");
        std::string p = c.parameter;
        // A case stores one parameter, so the other three are expected at level 0. For RELOADTIME
        // 1000, reload is 25 while health, speed and blast stay 0.
        int health = p == "HEALTH" ? c.readAs : 0, speed = p == "SPEED" ? c.readAs : 0;
        int reload = p == "RELOADTIME" ? c.readAs : 0, blast = p == "BLASTRADIUS" ? c.readAs : 0;
        // Checks the limited level itself; the stats after it show that the same limit reached the
        // formulas.
        EXPECT_EQ(bus.upgradeLevel(c.key(0)), c.readAs);
        EXPECT_FLOAT_EQ(bus.MaxHealth, BusController::healthFor(bus.MinHealth, health));
        EXPECT_NEAR(bus.Speed, BusController::speedFor(bus.MinSpeed, speed), 1e-4);
        EXPECT_NEAR(bus.ShootDelay, BusController::shootDelayFor(bus.MinShootDelay, reload), 1e-4);
        EXPECT_NEAR(bus.BlastRadius, BusController::blastRadiusFor(blast), 1e-4);
        EXPECT_GT(bus.ShootDelay, 0);
    }
}

TEST(BusController, TheSputnikLessonsBusZeroHasItsOwnUpgradesNotTheChosenBuses) {
    // Level 2 places bus 0 although bus 3 is chosen. Bus 3 has full health and reload upgrades,
    // bus 0 only health level 5.
    TestWorld w(TestWorld::battle({{"currentLevel", 2},
                                   {"currentModel", 3},
                                   {"3HEALTH", 25},
                                   {"3RELOADTIME", 25},
                                   {"0HEALTH", 5}}));
    EXPECT_EQ(pb::PlayerController::placedBusIndex, 0);
    auto& bus = w.on<BusController>("BUS");
    EXPECT_EQ(bus.busIndex, 0);
    EXPECT_FLOAT_EQ(bus.MaxHealth, BusController::healthFor(bus.MinHealth, 5));
    // Bus 0 has no stored reload level, which counts as 0; taking bus 3's level 25 would shorten
    // the delay.
    EXPECT_NEAR(bus.ShootDelay, BusController::shootDelayFor(bus.MinShootDelay, 0), 1e-4);
}

TEST(BusController, TheLongLaserIsNotFiredWithoutTheEnergyToPayForIt) {
    // The lasers bus with its long laser on a level that does not count
    // energy for ordinary shots.
    TestWorld w(
        TestWorld::battle({{"currentLevel", 3}, {"currentModel", 2}, {"2currentAlteration", 1}}));
    w.step(0.1);
    auto& bus = w.on<BusController>("BUS");
    ASSERT_EQ(bus.CurrentWeapon, BusController::Weapons::Lasers);
    pb::sputnikCount::count = 1;
    w.holdFire(true);
    w.step(0.2);
    // One shot, paid with the last unit; the next waits two seconds longer.
    EXPECT_EQ(pb::sputnikCount::count, 0);
    // The shot sets the cooldown to ShootDelay + 2, and up to 0.2 seconds of it have run off by
    // now; 0.3 leaves a small margin.
    EXPECT_GT(bus.cooldown, bus.ShootDelay + 2 - 0.3f);
    // Held on past the cooldown, with nothing left to pay: no shot, no debt.
    w.step(bus.ShootDelay + 2.5);
    EXPECT_EQ(pb::sputnikCount::count, 0);
    // Another shot would have started the cooldown again, so a value at or below zero shows that
    // none was fired.
    EXPECT_LE(bus.cooldown, 0);
    w.holdFire(false);
}
