/*
 * Exercises the Director, a boss with several lives, from the single instance it allows to its
 * shelling and its end. Hits are dealt by calling Die directly, with time stepped in between,
 * because the spacing of the calls decides whether a life is lost. Objects that may vanish are
 * held as ObjectRef, which turns false once the object is gone, where a raw pointer would dangle.
 * The later tests let it drive up to a wall, once as a school to be shelled from a distance and
 * once as a box to be ground down on contact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/EnemyDirectorController.h"
#include "enemies/EnemyWorld.h"
#include "platform/engine/Engine.h"

using pb::EnemyDirectorController;
using pbtest::EnemyWorld;

namespace {

// An object marked for destruction can still be found by its tag for a while, so those are left
// out of the count.
int aliveWithTag(pb::Scene& s, const char* tag) {
    int n = 0;
    for (pb::SceneObject* o : s.findAllWithTag(tag))
        if (!o->destroyPending()) ++n;
    return n;
}

}  // namespace

TEST(EnemyDirector, ASecondDirectorIsRemovedAtOnce) {
    EnemyWorld w;
    auto* first = w.spawn("EnemyDirector", -20);
    pb::ObjectRef second = w.spawn("EnemyDirector", -14);
    w.world().frames(1);
    EXPECT_EQ(EnemyDirectorController::instance, EnemyWorld::logic<EnemyDirectorController>(first));
    EXPECT_EQ(aliveWithTag(w.scene(), "Enemy"), 1);
    EXPECT_FALSE(second);
}

TEST(EnemyDirector, TwoHitsWithinHalfASecondTakeOneLife) {
    EnemyWorld w;
    auto* e = EnemyWorld::logic<EnemyDirectorController>(w.spawn("EnemyDirector", -20));
    w.world().frames(2);
    int start = e->lives;
    e->Die(false, false, false);
    w.step(0.3);
    e->Die(true, true, true);
    EXPECT_EQ(e->lives, start - 1);
    // Now 0.55 seconds after the first hit but only 0.25 after the refused one. The hit below
    // counts, so a refused hit does not start the half second again.
    w.step(0.25);
    e->Die(false, false, false);
    EXPECT_EQ(e->lives, start - 2);
    w.world().frames(1);
    pb::SceneObject* fill = e->fillImage.get();
    ASSERT_NE(fill, nullptr);
    // The bar is scaled by the lives left over the lives at the start: with 10 at the start, two
    // losses would give 0.8.
    EXPECT_NEAR(fill->transform().localScale().x,
                static_cast<float>(start - 2) / static_cast<float>(start), 1e-5);
}

TEST(EnemyDirector, TheLastLifeBlowsItUpAndReleasesTwoEnemies) {
    EnemyWorld w;
    pb::SceneObject* root = w.spawn("EnemyDirector", -20);
    auto* e = EnemyWorld::logic<EnemyDirectorController>(root);
    w.world().frames(2);
    pb::ObjectRef bar = e->fillImage->parent();
    pb::ObjectRef driver = e->director;
    pb::ObjectRef tank = root;
    // Copied first, since each Die in the loop lowers e->lives and would shorten a loop that read
    // it directly.
    int lives = e->lives;
    for (int i = 0; i < lives; ++i) {
        e->Die(false, false, false);
        // Just over the half second in which a further hit is ignored, so each round takes a life.
        w.step(0.55);
    }
    EXPECT_TRUE(e->isDead);
    EXPECT_FALSE(bar);
    EXPECT_TRUE(driver);
    // The chain of explosions: the two enemies jump out after a second.
    w.step(0.6);
    // Three logic objects: the tank's own, still there 1.15 seconds after the last hit, and one
    // for each released enemy. The tank's is gone in the count further down.
    EXPECT_EQ(aliveWithTag(w.scene(), "logic"), 3);
    w.step(1.3);
    EXPECT_FALSE(driver);
    EXPECT_FALSE(tank);
    EXPECT_EQ(aliveWithTag(w.scene(), "logic"), 2);
}

TEST(EnemyDirector, StopsItsDistanceFromASchoolAndShellsItEveryOneAndAHalfSeconds) {
    EnemyWorld w;
    pb::DamageDummy& school = w.wall(-8, true, 4);
    school.object().name = "Left";
    school.object().tag = "school";
    pb::SceneObject* root = w.spawn("EnemyDirector", -14);
    auto* e = EnemyWorld::logic<EnemyDirectorController>(root);
    // Long enough to cover the way from -14 and settle before distances and hits are measured.
    w.step(30);
    ASSERT_EQ(e->TargetToDamage(), &school.object());
    EXPECT_FALSE(e->ableToRun);
    EXPECT_LE(std::abs(-8 - e->object().transform().position().x), e->distance + 0.05f);
    int hits = school.hits;
    // Three periods of 1.5 seconds plus 0.05 of slack for the frame grid.
    w.step(4.55);
    EXPECT_EQ(school.hits - hits, 3);
    EXPECT_FLOAT_EQ(school.lastDamage, e->damage);
    // A side school down, it keeps 5.5 away from the next.
    school.object().setActive(false);
    // Called by hand in place of whatever would report the collapse. The name "Left" makes this a
    // side school and so selects the distance checked next.
    e->stopDamaging();
    EXPECT_FLOAT_EQ(e->distance, EnemyDirectorController::kSideSchoolDistance);
    EXPECT_TRUE(e->ableToRun);
}

TEST(EnemyDirector, GrindsWhatItTouchesByOneEachPhysicsStep) {
    EnemyWorld w;
    pb::SceneObject* root = w.spawn("EnemyDirector", -14);
    auto* e = EnemyWorld::logic<EnemyDirectorController>(root);
    w.world().frames(2);
    // A defence box against its front, not a school: it is not shelled.
    pb::DamageDummy& box = w.wall(e->object().transform().position().x + 1.5f, true, 1);
    box.object().name = "box1";
    w.step(1);
    EXPECT_TRUE(e->ableToRun);
    EXPECT_FALSE(e->isDamaging);
    // The band lies around fifty contacts in one second. Hits on the shelling timer would give one
    // at the most.
    EXPECT_GE(box.hits, 45);
    EXPECT_LE(box.hits, 55);
    EXPECT_FLOAT_EQ(box.lastDamage, EnemyDirectorController::kGrind);
}
