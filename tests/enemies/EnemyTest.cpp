/*
 * Checks the behaviour shared by the enemies: walking, hitting, dying and paying out, freezing,
 * the damage boost, the deathmatch limit and the meeting with the bus. A test spawns a template,
 * takes its Enemy logic, steps the world and compares fields, log lines and the saved counters.
 * Many steps stop just before or just after a deadline, so a change to a duration moves the
 * results. Tests about rewards take a snapshot before the kill and another after it, and the log
 * serves as witness for things that must happen once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bus/BusController.h"
#include "enemies/CheckCollision.h"
#include "enemies/EnemyWorld.h"
#include "levels/DeathmatchLevelController.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "services/PlayGamesManager.h"

using pb::Enemy;
using pb::Prefs;
using pbtest::EnemyWorld;

namespace {

// A snapshot of the four saved numbers a kill can change. Two of them are compared, so the
// starting values do not matter.
struct Counters {
    int coins, killed, mission, xp;
    static Counters now() {
        return {Prefs::getInt("Coins"), Prefs::getInt("enemiesKilled"),
                Prefs::getInt("MissionFirstValue"), Prefs::getInt("currentXP")};
    }
};

}  // namespace

TEST(Enemy, WalksAlongItsOwnAxisAndBeatsTheFirstWallInItsWay) {
    for (bool fromRight : {false, true}) {
        SCOPED_TRACE(fromRight);
        EnemyWorld w;
        // From the left it walks right to a wall at 3; from the right, left to -3.
        auto& wall = w.wall(fromRight ? -3.f : 3.f, !fromRight);
        auto* root = w.spawn("SchoolBoy", 0, fromRight);
        Enemy* e = EnemyWorld::logic(root);
        ASSERT_NE(e, nullptr);
        float start = root->transform().position().x;
        w.step(1);
        float walked = root->transform().position().x - start;
        // Speed is in units per second, so one second of walking covers about initialSpeed; the
        // sign of walked gives the direction.
        EXPECT_NEAR(std::fabs(walked), e->initialSpeed, 0.1f);
        EXPECT_EQ(walked > 0, !fromRight);
        w.step(4);
        EXPECT_TRUE(e->isDamaging);
        EXPECT_EQ(e->speed, 0);
        EXPECT_EQ(e->TargetToDamage(), &wall.object());
        EXPECT_TRUE(w.logic(root)->animator()->getBool("damage"));
        // The reach stops it short of the wall.
        EXPECT_GT(std::fabs(root->transform().position().x), 1.5f);
        EXPECT_GE(wall.hits, 1);
        // From one hit on, one every cooldownTime.
        int hits = wall.hits;
        // Steps up to the very frame of a hit. Counting from there, 3.5 cooldowns hold exactly
        // three more hits; from a random moment it could be three or four.
        while (wall.hits == hits)
            w.world().frames(1);
        hits = wall.hits;
        w.step(e->cooldownTime * 3.5f);
        EXPECT_EQ(wall.hits, hits + 3);
        EXPECT_FLOAT_EQ(wall.lastDamage, e->damage);
        // The wall starts with a health of 1 and loses damage on each hit: at 0.1 a hit, four hits
        // would leave 0.6.
        EXPECT_NEAR(wall.Health, 1 - e->damage * static_cast<float>(wall.hits), 1e-4f);
    }
}

TEST(Enemy, WalksOnWhenItsTargetGoesAndStopsAtTheNextOne) {
    EnemyWorld w;
    auto& first = w.wall(2);
    auto& second = w.wall(6);
    auto* root = w.spawn("SchoolBoy", 0);
    Enemy* e = EnemyWorld::logic(root);
    w.step(3);
    ASSERT_EQ(e->TargetToDamage(), &first.object());
    // The target vanishes without any call to the enemy, who has to notice by himself within the
    // next tenth of a second.
    w.scene().destroy(&first.object());
    w.step(0.1);
    EXPECT_FALSE(e->isDamaging);
    EXPECT_FLOAT_EQ(e->speed, e->initialSpeed);
    EXPECT_FALSE(e->animator()->getBool("damage"));
    w.step(5);
    EXPECT_TRUE(e->isDamaging);
    EXPECT_EQ(e->TargetToDamage(), &second.object());
}

TEST(Enemy, CountsItsDeathOnceWhateverKillsItTwice) {
    EnemyWorld w;
    auto* root = w.spawn("EnemyStandart", 0);
    Enemy* e = EnemyWorld::logic(root);
    Counters before = Counters::now();
    // Log lines are counted before and after, because the setup may have written some already.
    int posts = w.world().log().count("NOT AUTHENTICATED!");
    e->Die(true, true, true);
    // Both the same call again and one with other flags must find him dead and change nothing.
    e->Die(true, true, true);
    e->Die(false, false, false);
    Counters after = Counters::now();
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(after.coins, before.coins + e->rewardForKilling);
    EXPECT_EQ(after.killed, before.killed + 1);
    EXPECT_EQ(after.mission, before.mission + 1);
    EXPECT_EQ(after.xp, before.xp + Enemy::kXpForKill);
    // One leaderboard post, refused for want of a signed-in player.
    EXPECT_EQ(w.world().log().count("NOT AUTHENTICATED!"), posts + 1);
    EXPECT_EQ(w.world().log().count("IMPACT FROM PARTSOFENEMY"), 1);
}

// A save whose counters are at the top keeps them there: a kill does not
// wrap them round to a large debt.
TEST(Enemy, AKillLeavesCountersAtTheTopWhereTheyAre) {
    // The counters are int, and signed overflow is undefined in C++, so adding to them has to stop
    // at this value.
    constexpr int kTop = std::numeric_limits<int>::max();
    pbtest::TestWorld::Config c;
    c.sets = {{"Coins", kTop - 1},
              {"enemiesKilled", kTop},
              {"MissionFirstValue", kTop},
              {"currentXP", kTop - 2}};
    EnemyWorld w(c);
    Enemy* e = EnemyWorld::logic(w.spawn("EnemyStandart", 0));
    // Coins start one below the top, so a reward of at least 2 is needed for the sum to pass it
    // and put the limit to the test.
    ASSERT_GT(e->rewardForKilling, 1);
    e->Die(true, true, true);
    Counters after = Counters::now();
    EXPECT_EQ(after.coins, kTop);
    EXPECT_EQ(after.killed, kTop);
    EXPECT_EQ(after.mission, kTop);
    EXPECT_EQ(after.xp, kTop);
}

TEST(Enemy, OutsideTheBattleAKillGivesNothing) {
    EnemyWorld w;
    auto* root = w.spawn("EnemyStandart", 0);
    Enemy* e = EnemyWorld::logic(root);
    // Set after the spawn and still effective, so the flag is read when he dies. He does die; only
    // the payout is left out.
    e->isMenuScene = true;
    Counters before = Counters::now();
    int posts = w.world().log().count("NOT AUTHENTICATED!");
    e->Die(true, true, true);
    Counters after = Counters::now();
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(after.coins, before.coins);
    EXPECT_EQ(after.killed, before.killed);
    EXPECT_EQ(after.mission, before.mission);
    EXPECT_EQ(after.xp, before.xp);
    EXPECT_EQ(w.world().log().count("NOT AUTHENTICATED!"), posts);
}

TEST(Enemy, KillerUnlocksOnTheThousandthKillOnly) {
    pbtest::TestWorld::Config c;
    // Starting at 998 makes the first kill in the loop number 999, one short of the goal.
    c.sets = {{"FilmPlayed", 1}, {"enemiesKilled", 998}};
    EnemyWorld w(c);
    // Signing in needs a moment of running time. The assert below makes sure of it, since a post
    // without a player is refused.
    w.step(0.1);
    ASSERT_TRUE(pb::PlayGamesManager::IsAuthenticated());
    // Reads the state anew on each call, so it follows the kills made in the loop.
    auto killerUnlocked = [] {
        return pb::PlayGamesManager::stateJson()["achievements"].contains("Killer");
    };
    for (int kill : {999, 1000, 1001}) {
        SCOPED_TRACE(kill);
        int unlocks = w.world().log().count("Unlocked new achievement");
        EnemyWorld::logic(w.spawn("SchoolBoy", 0))->Die(false, false, false);
        w.step(0.1);
        EXPECT_EQ(Prefs::getInt("enemiesKilled"), kill);
        EXPECT_EQ(pb::PlayGamesManager::stateJson()["leaderboards"]["TOTALENEMIESKILLED"], kill);
        EXPECT_EQ(killerUnlocked(), kill >= 1000);
        // The difference in log lines tells a new unlock from an old one: at 1001 the achievement
        // is still held, but it must not be unlocked again.
        EXPECT_EQ(w.world().log().count("Unlocked new achievement") - unlocks,
                  kill == 1000 ? 1 : 0);
    }
}

TEST(Enemy, SlowsDownOnceAtATime) {
    EnemyWorld w;
    auto* root = w.spawn("EnemyStandart", 0);
    Enemy* e = EnemyWorld::logic(root);
    w.step(0.1);
    float initial = e->initialSpeed;
    // The argument is the amount to take off, not the new speed: removing 0.75 of it leaves a
    // quarter.
    e->DecreaseSpeed(0.75f * e->speed);
    EXPECT_TRUE(e->IsFreezed);
    EXPECT_NEAR(e->speed, initial * 0.25f, 1e-5f);
    w.step(2);
    // A second patch while slowed changes nothing.
    e->DecreaseSpeed(0.75f * e->speed);
    // Had the second call worked as well, it would have left a quarter of a quarter, 0.0625 of the
    // initial speed.
    EXPECT_NEAR(e->speed, initial * 0.25f, 1e-5f);
    EXPECT_EQ(w.world().log().count("decreased: EnemyStandart"), 1);
    // Now 5.1 seconds after the first slowing and 3.1 after the second attempt. He is free again,
    // so the second did not prolong the five seconds.
    w.step(3.1);
    EXPECT_FALSE(e->IsFreezed);
    EXPECT_FLOAT_EQ(e->speed, initial);
    for (auto* sr : root->getAllInChildren<pb::SpriteRenderer>(true))
        EXPECT_NE(sr->color, Enemy::kFrozenTint);
}

TEST(Enemy, FreezesWhileHittingAndThenHitsOn) {
    EnemyWorld w;
    auto& wall = w.wall(1.5f);
    auto* root = w.spawn("SchoolBoy", 0);
    Enemy* e = EnemyWorld::logic(root);
    w.step(2);
    ASSERT_TRUE(e->isDamaging);
    // While he is hitting his speed is 0, so the amount passed is 0 as well; the freeze must take
    // hold even so.
    e->DecreaseSpeed(0.75f * e->speed);
    EXPECT_TRUE(w.world().log().contains("Stop damaging"));
    EXPECT_FALSE(e->isDamaging);
    EXPECT_FALSE(e->ableToRun);
    EXPECT_EQ(e->animator()->speed, 0);
    int hits = wall.hits;
    // Just short of the five seconds of frost, during which no hit may fall.
    w.step(4.9);
    EXPECT_EQ(wall.hits, hits);
    // Brings the time to 5.1 seconds plus one cooldown, enough to thaw, take up the target again
    // and land a hit.
    w.step(0.2 + e->cooldownTime);
    EXPECT_TRUE(e->isDamaging);
    EXPECT_EQ(e->animator()->speed, 1);
    EXPECT_GT(wall.hits, hits);
}

TEST(Enemy, AFrozenEnemyDiesWithoutItsTint) {
    EnemyWorld w;
    auto* root = w.spawn("EnemyStandart", 0);
    Enemy* e = EnemyWorld::logic(root);
    w.step(0.1);
    e->DecreaseSpeed(0.75f * e->speed);
    auto sprites = root->getAllInChildren<pb::SpriteRenderer>(true);
    // With an empty list the loop below would pass without having looked at anything.
    ASSERT_FALSE(sprites.empty());
    for (auto* sr : sprites)
        ASSERT_EQ(sr->color, Enemy::kFrozenTint);
    e->Die(false, false, false);
    // The sprites are collected again after Die, which may have changed what hangs under the root.
    for (auto* sr : root->getAllInChildren<pb::SpriteRenderer>(true))
        EXPECT_EQ(sr->color, pb::Color::white());
}

TEST(Enemy, DamageBoostDoublesForSixSeconds) {
    EnemyWorld w;
    Enemy* e = EnemyWorld::logic(w.spawn("SchoolBoy", 0));
    float base = e->damage;
    e->setIsDamageIncreased(true);
    EXPECT_FLOAT_EQ(e->damage, base * 2);
    // The two steps enclose the limit: still doubled at 5.9 seconds, back to the base at 6.1.
    w.step(5.9);
    EXPECT_FLOAT_EQ(e->damage, base * 2);
    w.step(0.2);
    EXPECT_FLOAT_EQ(e->damage, base);
    EXPECT_FALSE(e->IsDamageIncreased());
}

// At most eight enemies at once in a deathmatch: one too many takes itself
// off the controller's count and goes.
TEST(Enemy, DeathmatchHoldsNoMoreThanEight) {
    pbtest::TestWorld::Config c;
    c.sets = {{"currentMode", std::string("Deathmatch")}};
    EnemyWorld w(c);
    auto& dm = w.scene().create("DMController").add<pb::DeathmatchLevelController>();
    // The count is set by hand, with no eight enemies in the scene: the newcomer goes by this
    // number alone.
    dm.EnemiesAlive = 8;
    w.spawn("SchoolBoy", 0);
    // It takes itself off the count; the spawner counts it back in.
    EXPECT_EQ(dm.EnemiesAlive, 7);
    // The count drops during the spawn, but the object itself needs a frame to leave the scene.
    w.step(0.05);
    EXPECT_EQ(w.scene().find("SchoolBoy"), nullptr);
    dm.EnemiesAlive = 7;
    auto* fits = w.spawn("SchoolBoy", 0);
    w.step(0.05);
    // One who fits leaves the count alone when he appears; his death below is what lowers it to 6.
    EXPECT_EQ(dm.EnemiesAlive, 7);
    EXPECT_NE(w.scene().find("SchoolBoy"), nullptr);
    EnemyWorld::logic(fits)->Die(false, false, false);
    EXPECT_EQ(dm.EnemiesAlive, 6);
}

TEST(Enemy, CrashingIntoTheBusCostsTheBusByKind) {
    // busLoss is the health the bus loses by the crash; dies tells whether the enemy is killed by
    // it too.
    struct Case {
        const char* name;
        float busLoss;
        bool dies;
    };
    for (Case k : {Case{"EnemyStandart", 100, true}, Case{"EnemyKachok", 300, true},
                   Case{"EnemyDirector", 2000, false}}) {
        SCOPED_TRACE(k.name);
        EnemyWorld w(pbtest::TestWorld::battle({{"currentLevel", 3}}));
        auto& bus = w.world().on<pb::BusController>("BUS");
        pb::Vec3 at = bus.transform().position();
        pb::SceneObject* root = w.engine().templates().spawn("EnemyStandart", at);
        // All three cases use the same template, so the name alone decides the cost and whether he
        // survives.
        root->name = k.name;
        auto* centre = root->findDescendant("CheckCollisionWithBus");
        // He was spawned with his root on the bus; this moves the root back by the offset of the
        // collision point, so that the point lands on the bus. With the bus at x = 2 and the point
        // at 2.5, the root goes to 1.5 and the point to 2.
        root->transform().setPosition(at - (centre->transform().position() - at));
        Enemy* e = EnemyWorld::logic(root);
        float health = bus.Health;
        w.world().frames(1);
        EXPECT_FLOAT_EQ(health - bus.Health, k.busLoss);
        EXPECT_EQ(e->IsDead(), k.dies);
        auto* check = centre->get<pb::CheckCollision>();
        EXPECT_EQ(check->bombCreated, k.dies);
        // The Director survives the crash, so the traces of a death are looked for only in the
        // other two cases.
        if (k.dies) {
            EXPECT_TRUE(w.world().log().contains("IMPACT FROM PARTSOFENEMY"));
            EXPECT_TRUE(w.world().log().contains("RANDOM BLOOD COME FROM PARTSOF ENEMY!"));
            EXPECT_NE(w.scene().find("EnemyBusExplosion"), nullptr);
        }
    }
}

TEST(Enemy, EveryEnemyCheersWhenTheBusDies) {
    EnemyWorld w(pbtest::TestWorld::battle({{"currentLevel", 3}}));
    auto* root = w.spawn("EnemyStandart", -14);
    Enemy* e = EnemyWorld::logic(root);
    w.step(0.1);
    w.world().on<pb::BusController>("BUS").DeathActions();
    // No frame has run since the bus died: the enemies are stopped within the call itself, while
    // the cheering animation needs a moment more.
    EXPECT_EQ(e->speed, 0);
    EXPECT_FALSE(e->ableToDamage);
    w.step(0.1);
    EXPECT_TRUE(e->animator()->isInState("win"));
    float x = root->transform().position().x;
    w.step(1);
    EXPECT_FLOAT_EQ(root->transform().position().x, x);
}

TEST(Enemy, WithoutAShakeObjectItSaysSo) {
    EnemyWorld w;
    pb::SceneObject& root = w.scene().create("Bare");
    pb::SceneObject& logic = w.scene().create("Logic", &root);
    // Adding the component is enough to log the complaint; no frame is run before the check.
    logic.add<Enemy>();
    EXPECT_TRUE(w.world().log().contains("SHAKE OBJECT WAS NOT FOUND!"));
}
