/*
 * Follows the Fizik through his portals and his spell. A bomb in the danger box around
 * pointForCollisions sends him to the opposite edge as long as he has a life to spend; a direct
 * Die kills him, except while he is still emerging. Tests therefore first step a little over three
 * seconds, until the portal animation has ended, and then place bombs or wait for the spell. The
 * name of the root tells the side he is on: with "Right" added he stands on the right and walks
 * left.
 */
#include <gtest/gtest.h>

#include "enemies/CheckCollision.h"
#include "enemies/EnemyFizikController.h"
#include "enemies/EnemyWorld.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"

using pb::EnemyFizikController;
using pbtest::EnemyWorld;

namespace {

// A bomb as the Fizik's danger box sees one, at (x, y).
pb::SceneObject& bomb(EnemyWorld& w, pb::Vec2 at) {
    pb::SceneObject& b = w.scene().create("BombOrdinary");
    b.tag = "Bomb";
    b.setLayer(w.layer("Projectile"));
    b.transform().setPosition({at.x, at.y, 0});
    b.add<pb::Body>(pb::BodyType::Kinematic);
    b.add<pb::CircleCollider>(0.2f);
    return b;
}

// e stays null when the spawned object carries no such controller; root and e are plain pointers
// and own nothing.
struct Fizik {
    pb::SceneObject* root;
    EnemyFizikController* e;
};

// The lives are written before the first frame, because the entry portal already costs one: 3
// becomes 2 on entering and 1 after the next teleport.
Fizik spawnFizik(EnemyWorld& w, int lives, bool fromRight = false) {
    pb::SceneObject* root = w.spawn("EnemyFizik", fromRight ? 15.8f : -20.7f, fromRight);
    auto* e = EnemyWorld::logic<EnemyFizikController>(root);
    if (e) e->lives = lives;
    return {root, e};
}

// The place where a bomb is noticed; it moves with him, so it must be read again after a teleport.
pb::Vec2 danger(const Fizik& f) {
    return f.e->pointForCollisions->transform().position2D();
}

bool contactCheckOn(const Fizik& f) {
    return f.e->pointForCollisions->get<pb::CheckCollision>()->enabled();
}

}  // namespace

TEST(EnemyFizik, EntersThroughAPortalAtTheOtherEdgeAndCannotBeKilledEmerging) {
    EnemyWorld w;
    Fizik f = spawnFizik(w, 3);
    ASSERT_NE(f.e, nullptr);
    w.world().frames(2);
    // Spawned on the left, he comes out on the right, walking left.
    EXPECT_EQ(f.root->name, "EnemyFizikRight");
    EXPECT_GT(f.root->transform().position().x, 4);
    EXPECT_TRUE(f.e->portalAnimationIsPlaying);
    EXPECT_EQ(f.e->object().layer(), w.layer("IgnorePlayerAndEnemyAndBomb"));
    // A bomb on him while he emerges neither kills him nor opens a portal.
    bomb(w, danger(f));
    f.e->Die(true, true, true);
    w.world().frames(3);
    EXPECT_FALSE(f.e->isDead);
    // The one portal counted is the one he entered by.
    EXPECT_EQ(f.e->portalsOpened(), 1);
    EXPECT_FALSE(contactCheckOn(f));
    // Outlasts the emerging, which also gives him back his normal layer and his speed.
    w.step(3.1);
    EXPECT_FALSE(f.e->portalAnimationIsPlaying);
    EXPECT_EQ(f.e->object().layer(), w.layer("ENEMY"));
    EXPECT_GT(f.e->speed, 0);
}

TEST(EnemyFizik, OneLifeIsSpentOnTheFirstAppearance) {
    EnemyWorld w;
    Fizik f = spawnFizik(w, 1);
    w.step(3.2);
    ASSERT_FALSE(f.e->portalAnimationIsPlaying);
    EXPECT_TRUE(contactCheckOn(f));
    bomb(w, danger(f));
    w.world().frames(3);
    // The bomb lies in the danger box with the contact check on, but the only life went on the
    // entry, so no second portal opens.
    EXPECT_EQ(f.e->portalsOpened(), 1);
    f.e->Die(false, false, false);
    EXPECT_TRUE(f.e->isDead);
}

TEST(EnemyFizik, SeveralBombsInOneFrameMakeOneTeleport) {
    EnemyWorld w;
    Fizik f = spawnFizik(w, 3);
    w.step(3.2);
    ASSERT_FALSE(f.e->portalAnimationIsPlaying);
    float before = f.root->transform().position().x;
    // Read once before the loop, so that the three bombs lie around the same point, 0.4 apart.
    pb::Vec2 at = danger(f);
    for (float dx : {-0.4f, 0.f, 0.4f})
        bomb(w, {at.x + dx, at.y});
    w.world().frames(1);
    EXPECT_EQ(f.e->portalsOpened(), 2);
    // From 3: one for the entry and one for this teleport. A portal for each bomb would have cost
    // more.
    EXPECT_EQ(f.e->lives, 1);
    EXPECT_EQ(f.root->name, "EnemyFizik");
    EXPECT_LT(f.root->transform().position().x, -5);
    EXPECT_GT(before, 0);
    // The bombs stay where they were while he is now on the other side, so further frames must not
    // open a third portal.
    w.world().frames(5);
    EXPECT_EQ(f.e->portalsOpened(), 2);
}

TEST(EnemyFizik, ATeleportEndsTheSpell) {
    EnemyWorld w;
    Fizik f = spawnFizik(w, 3);
    // A wall just ahead of where he comes out on the right.
    pb::DamageDummy& wall = w.wall(2.5f, false, 1);
    w.step(3.2);
    ASSERT_FALSE(f.e->portalAnimationIsPlaying);
    // Waits for a spell to begin, for at most 600 frames, so a spell that does not come fails at
    // the asserts below instead of hanging.
    for (int i = 0; i < 600 && f.e->finishedDamaging; ++i)
        w.world().frames(1);
    w.step(0.6);
    ASSERT_TRUE(f.e->isDamaging);
    ASSERT_FALSE(f.e->finishedDamaging);
    // Half a second into the spell: it has not hit yet.
    int hits = wall.hits;
    bomb(w, danger(f));
    w.world().frames(1);
    EXPECT_EQ(f.e->portalsOpened(), 2);
    EXPECT_FALSE(f.e->isDamaging);
    EXPECT_TRUE(f.e->finishedDamaging);
    // The first hit would have fallen about one second into the spell; three more seconds would
    // show it if the teleport had left it pending.
    w.step(3);
    EXPECT_EQ(wall.hits, hits);
    EXPECT_EQ(f.root->name, "EnemyFizik");
}

TEST(EnemyFizik, ASpellHitsTwiceAndTheNextComesFiveSecondsLater) {
    EnemyWorld w;
    Fizik f = spawnFizik(w, 1);
    pb::DamageDummy& wall = w.wall(2.5f, false, 1);
    w.step(3.2);
    double t = 0;
    while (!f.e->isDamaging && t < 10) {
        w.world().frames(1);
        // One frame is a sixtieth of a second, so the loop gives up after about ten seconds.
        t += 1.0 / 60;
    }
    ASSERT_TRUE(f.e->isDamaging);
    // Times from the start of the spell: no hit at 0.9, one at 1.1, two at 2.1, still two at 4.9,
    // and the third by 6.1.
    w.step(0.9);
    EXPECT_EQ(wall.hits, 0);
    w.step(0.2);
    EXPECT_EQ(wall.hits, 1);
    w.step(1.0);
    EXPECT_EQ(wall.hits, 2);
    w.step(2.8);
    EXPECT_EQ(wall.hits, 2);
    // The next spell starts five seconds after the first, its first hit a
    // second later.
    w.step(1.2);
    EXPECT_EQ(wall.hits, 3);
}
