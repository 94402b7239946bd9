/*
 * Covers what sets three kinds of enemy apart from the common one. The Standart draws one of two
 * weapons when spawned, and his reach, his animations and the part he later drops must all agree
 * with that draw. The SchoolBoy bursts instead of falling apart, and the SchoolBoyFat blows
 * himself up shortly after touching an obstacle. Since the draw is random, those tests spawn
 * several enemies and sort the results by weapon; the two boys are checked through the objects
 * left in the scene and the counters in Prefs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/Services.h"
#include "enemies/EnemySchoolBoyController.h"
#include "enemies/EnemySchoolBoyFatController.h"
#include "enemies/EnemyStandartController.h"
#include "enemies/EnemyWorld.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/store/PreferenceStore.h"

using pb::EnemyStandartController;
using pb::Prefs;
using pbtest::EnemyWorld;

TEST(EnemyStandart, ReachAndKeptWeaponFollowTheDraw) {
    EnemyWorld w;
    // Indexed by the bool second: 0 counts the first weapon, 1 the second. Both must turn up among
    // the twelve, or one branch below would go unchecked.
    int seen[2] = {0, 0};
    for (int i = 0; i < 12; ++i) {
        auto* root = w.spawn("EnemyStandart", static_cast<float>(i * 4));
        auto* e = EnemyWorld::logic<EnemyStandartController>(root);
        ASSERT_NE(e, nullptr);
        bool second = e->currentWeapon == e->weapon2;
        ++seen[second];
        float reach = e->colliderToChange->size().x;
        if (second) {
            EXPECT_GE(reach, EnemyStandartController::kReach2Min);
            EXPECT_LE(reach, EnemyStandartController::kReach2Max);
        } else {
            EXPECT_GE(reach, EnemyStandartController::kReach1Min);
            EXPECT_LE(reach, EnemyStandartController::kReach1Max);
        }
        EXPECT_GE(e->initialSpeed, EnemyStandartController::kSpeedMin - 0.05f);
        EXPECT_LE(e->initialSpeed, EnemyStandartController::kSpeedMax + 0.05f);
        auto* parts = EnemyWorld::parts(root);
        // The list of parts has to point at the weapon he kept, because the other one is removed
        // from him a frame later.
        EXPECT_EQ(&parts->rbs[pb::PartsOfEnemy::kWeaponIndex]->object(), e->currentWeapon.get());
        EXPECT_EQ(e->animator()->controller(), second ? e->animator2 : e->animator1);
        // The spare weapon is still there directly after the spawn; it takes a frame to go.
        w.world().frames(1);
        // In battle only the weapon in hand is left.
        EXPECT_EQ(root->findDescendant(second ? "WEAPON" : "WEAPON2"), nullptr);
        EXPECT_NE(root->findDescendant(second ? "WEAPON2" : "WEAPON"), nullptr);
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

TEST(EnemyStandart, TheIntroductionShowsBothWeapons) {
    EnemyWorld w;
    w.engine().scenes().add("Intro", [](pb::Scene& s) { pb::placeServices(s); });
    // Loaded before the spawn, so that he wakes up in this scene and keeps the weapon that a
    // battle would take away.
    w.engine().loadSceneNow("Intro");
    auto* root = w.spawn("EnemyStandart", 0);
    w.world().frames(2);
    EXPECT_NE(root->findDescendant("WEAPON"), nullptr);
    EXPECT_NE(root->findDescendant("WEAPON2"), nullptr);
}

TEST(EnemyStandart, TheSecondWeaponReachesAboutTwiceAsFar) {
    EnemyWorld w;
    // Distance kept from the wall by weapon; 0 means not measured yet, and the loop runs until
    // both are filled or sixteen tries are used up.
    float stops[2] = {0, 0};
    for (int i = 0; i < 16 && (!stops[0] || !stops[1]); ++i) {
        // Lanes lie 20 apart with the wall 6 ahead, so each enemy meets his own wall first.
        float lane = static_cast<float>(i) * 20;
        auto& wall = w.wall(lane + 6);
        auto* root = w.spawn("EnemyStandart", lane);
        auto* e = EnemyWorld::logic<EnemyStandartController>(root);
        bool second = e->currentWeapon == e->weapon2;
        // This weapon has been measured already: enemy and wall are taken away again and the next
        // lane gets a new draw.
        if (stops[second]) {
            w.scene().destroy(root);
            w.scene().destroy(&wall.object());
            continue;
        }
        w.step(8);
        ASSERT_TRUE(e->isDamaging);
        // Measured from the wall's near edge to his root, so the lane cancels out and the two
        // values can be compared.
        stops[second] = lane + 6 - root->transform().position().x;
    }
    ASSERT_GT(stops[0], 0);
    ASSERT_GT(stops[1], 0);
    EXPECT_GT(stops[1] / stops[0], 1.5f);
    EXPECT_LT(stops[1] / stops[0], 2.6f);
}

TEST(EnemySchoolBoy, BurstsIntoBloodAndABackpackAndLeavesNoBody) {
    EnemyWorld w;
    auto* root = w.spawn("SchoolBoy", 0);
    auto* e = EnemyWorld::logic<pb::EnemySchoolBoyController>(root);
    w.step(0.5);
    // Read before the kill; the checks look at the difference, whatever the store held at the
    // start.
    int coins = Prefs::getInt("Coins"), killed = Prefs::getInt("enemiesKilled");
    int xp = Prefs::getInt("currentXP");
    // The flags ask for nothing; he bursts all the same.
    e->Die(false, false, false);
    e->Die(true, true, true);
    EXPECT_EQ(Prefs::getInt("Coins"), coins + e->rewardForKilling);
    EXPECT_GT(e->rewardForKilling, 0);
    EXPECT_EQ(Prefs::getInt("enemiesKilled"), killed + 1);
    EXPECT_EQ(Prefs::getInt("currentXP"), xp + pb::Enemy::kXpForKill);
    w.world().frames(2);
    EXPECT_EQ(w.scene().find("SchoolBoy"), nullptr);
    EXPECT_NE(w.scene().find("SchoolBoyBlood"), nullptr);
    pb::SceneObject* pack = w.scene().find("SchoolBoyBackpack");
    ASSERT_NE(pack, nullptr);
    auto* body = pack->get<pb::Body>();
    EXPECT_GT(body->velocity().y, 2);
    // The absolute value is taken because the backpack may fly and spin either way.
    EXPECT_GT(std::fabs(body->velocity().x), 1);
    EXPECT_GT(std::fabs(body->angularVelocity()), 10);
    // An enemy that falls apart logs this line. Its absence shows that the boy bursts without
    // going through that path.
    EXPECT_FALSE(w.world().log().contains("IMPACT FROM PARTSOFENEMY"));
}

TEST(EnemySchoolBoyFat, ExplodesHalfASecondAfterTouchingABox) {
    EnemyWorld w;
    auto& box = w.wall(4);
    auto* root = w.spawn("SchoolBoyFat", 0);
    auto* e = EnemyWorld::logic<pb::EnemySchoolBoyFatController>(root);
    EXPECT_GE(e->initialSpeed, pb::EnemySchoolBoyFatController::kSpeedMin - 0.05f);
    EXPECT_LE(e->initialSpeed, pb::EnemySchoolBoyFatController::kSpeedMax + 0.05f);
    // Damage and reward are copied now, since he is gone from the scene by the time they are
    // compared.
    float damage = e->damage;
    int reward = e->rewardForKilling;
    int coins = Prefs::getInt("Coins");
    // Negative while he has not touched anything; a clock time is never below zero.
    double touched = -1;
    pb::Clock& clock = w.engine().clock();
    // The clock limit ends the loop if he does not reach the box; the assert after it then fails.
    while (clock.time() < 6 && touched < 0) {
        w.world().frames(1);
        if (e->isDamaging) touched = clock.time();
    }
    ASSERT_GE(touched, 0);
    EXPECT_EQ(box.hits, 0);
    // Runs frame by frame to catch the moment of the hit, and ends if he vanishes or a second
    // passes.
    while (clock.time() < touched + 1 && w.scene().find("SchoolBoyFat")) {
        w.world().frames(1);
        if (box.hits) break;
    }
    double blew = clock.time();
    // The tolerance of 0.05 is about three frames, as the touch and the hit are both seen only at
    // frame ends.
    EXPECT_NEAR(blew - touched, pb::EnemySchoolBoyFatController::kFuseSeconds, 0.05);
    EXPECT_EQ(box.hits, 1);
    EXPECT_FLOAT_EQ(box.lastDamage, damage);
    w.world().frames(2);
    EXPECT_EQ(w.scene().find("SchoolBoyFat"), nullptr);
    EXPECT_NE(w.scene().find("SchoolBoyFatExplosion"), nullptr);
    // Still one after two more frames: the blast hits the box a single time.
    EXPECT_EQ(box.hits, 1);
    // His own blast kills him through Die: the kill pays.
    EXPECT_EQ(Prefs::getInt("Coins"), coins + reward);
}

TEST(EnemySchoolBoyFat, KilledFirstHeNeverExplodes) {
    EnemyWorld w;
    auto& box = w.wall(2);
    auto* root = w.spawn("SchoolBoyFat", 0);
    auto* e = EnemyWorld::logic(root);
    while (!e->isDamaging && w.engine().clock().time() < 4)
        w.world().frames(1);
    // He must have touched the box first. Otherwise the quiet second below would prove nothing
    // about the fuse.
    ASSERT_TRUE(e->isDamaging);
    e->Die(true, true, true);
    // Twice the half second of the fuse, so a blast still pending would have shown itself.
    w.step(1);
    EXPECT_EQ(box.hits, 0);
    EXPECT_EQ(w.scene().find("SchoolBoyFatExplosion"), nullptr);
    EXPECT_NE(w.scene().find("SchoolBoyBlood"), nullptr);
}
