/*
 * Lays burning and freezing patches on the battle's ground and checks where their pieces settle,
 * whom they affect and for how long. A patch is spawned, moved to its spot and given one frame,
 * after which its fires or ice are found among its children. Enemies from spawnEnemy then walk in
 * from the left, with start and speed chosen so that contact falls at a known moment in the
 * patch's life.
 */
#include <gtest/gtest.h>

#include "services/AudioManager.h"
#include "weapons/FireDetect.h"
#include "weapons/FreezeDetect.h"
#include "weapons/WeaponsWorld.h"

using pbtest::TestWorld;
using namespace weaponstest;

namespace {

// A patch laid where an explosion went off, as the explosion lays it.
pb::SceneObject& lay(TestWorld& w, const char* patch, pb::Vec2 at) {
    pb::SceneObject* p = w.engine().templates().spawnAsBuilt(patch);
    // Must come before the first frame, as the pieces are placed around wherever the patch then
    // is.
    p->transform().setPosition({at, 0});
    return *p;
}

// Looks at direct children only and keeps their order, which the fire case relies on to tell right
// from left.
std::vector<pb::SceneObject*> childrenNamed(pb::SceneObject& o, const std::string& name) {
    std::vector<pb::SceneObject*> out;
    for (pb::SceneObject* c : o.children())
        if (c->name == name) out.push_back(c);
    return out;
}

}  // namespace

TEST(BurningPatch, BurnsWhoWalksInForFiveSecondsOnly) {
    struct Case {
        // Seconds from the first frame of the patch until the enemy appears. It needs up to 0.7 s
        // more to walk in, so 4.2 still ends before the five seconds are over, while 5.2 starts
        // after them.
        double enemyAfter;
        bool dies;
    };
    for (Case c : {Case{0.5, true}, Case{4.2, true}, Case{5.2, false}}) {
        SCOPED_TRACE(c.enemyAfter);
        TestWorld w(battle());
        quietField(w);
        pb::ObjectRef patch = &lay(w, "BurningPatch", {9, kOnGround});
        w.frames(1);
        EXPECT_TRUE(pb::AudioManager::instance->isPlaying("FireBurning"));
        w.step(c.enemyAfter);
        // At 2.5 per second it covers 1.75 units in the 0.7 s step, from 7.2 to about 8.95, right
        // up to the patch's centre.
        TestEnemy e = spawnEnemy(w, 7.2f, 2.5f);
        w.log().clear();
        w.step(0.7);
        EXPECT_EQ(e.dead(), c.dies);
        // Burnt with blood, without a kick.
        EXPECT_EQ(w.log().contains("RANDOM BLOOD COME FROM PARTSOF ENEMY!"), c.dies);
        EXPECT_FALSE(w.log().contains("IMPACT FROM PARTSOFENEMY"));
        if (c.dies) {
            EXPECT_TRUE(pb::AudioManager::instance->isPlaying("FireDeath"));
        }
        w.step(8.0);
        EXPECT_EQ(patch.get(), nullptr);  // the picture fades and goes
    }
}

TEST(BurningPatch, FiresSitOnTheGroundLineBesideTheSpot) {
    // One spot is inside the ground and one is above it, yet both must give fires at the same
    // height of -5.1.
    for (float y : {kOnGround, kGroundTop + 0.15f}) {
        SCOPED_TRACE(y);
        TestWorld w(battle());
        quietField(w);
        pb::SceneObject& patch = lay(w, "BurningPatch", {9, y});
        w.frames(1);
        auto fires = childrenNamed(patch, "SmallFire");
        ASSERT_EQ(fires.size(), 2u);
        // The first child is the right-hand fire, between x = 9.2 and 9.7; the second mirrors it,
        // between 8.3 and 8.8.
        pb::Vec3 right = fires[0]->transform().position(), left = fires[1]->transform().position();
        EXPECT_NEAR(right.y, kGroundTop - 0.1f, 1e-4);
        EXPECT_NEAR(left.y, kGroundTop - 0.1f, 1e-4);
        EXPECT_GE(right.x - 9, 0.2f - 1e-4);
        EXPECT_LE(right.x - 9, 0.7f + 1e-4);
        EXPECT_GE(9 - left.x, 0.2f - 1e-4);
        EXPECT_LE(9 - left.x, 0.7f + 1e-4);
        // Each burns a little smaller than its template, all of it alike.
        pb::SceneObject* built = w.engine().templates().spawnAsBuilt("SmallFire");
        for (pb::SceneObject* f : fires) {
            // Each fire has its own shrink, so it is worked out from the fire's root and then
            // expected, as the same subtraction, on every child.
            float shrink = built->transform().localScale().x - f->transform().localScale().x;
            EXPECT_GE(shrink, 0.05f - 1e-4);
            EXPECT_LE(shrink, 0.25f + 1e-4);
            ASSERT_EQ(f->children().size(), built->children().size());
            for (size_t i = 0; i < f->children().size(); ++i)
                EXPECT_NEAR(f->child(i)->transform().localScale().y,
                            built->child(i)->transform().localScale().y - shrink, 1e-4);
        }
    }
}

TEST(FreezingPatch, IceOnTheGroundAndNoEnemyIsSlowedTwice) {
    TestWorld w(battle());
    quietField(w);
    pb::SceneObject& first = lay(w, "FreezingPatch", {9, kGroundTop + 0.2f});
    lay(w, "FreezingPatch", {9.6f, kOnGround});
    w.frames(1);
    auto ice = childrenNamed(first, "IceSheet");
    ASSERT_EQ(ice.size(), 1u);
    EXPECT_NEAR(ice[0]->transform().position().y, kGroundTop - 0.1f, 1e-4);

    TestEnemy e = spawnEnemy(w, 7.0f, 1.0f);
    float walking = e.logic().initialSpeed;
    w.step(1.0);  // onto the first sheet
    ASSERT_TRUE(e.logic().IsFreezed);
    EXPECT_NEAR(e.logic().speed, walking * 0.25f, 1e-4);
    EXPECT_TRUE(pb::AudioManager::instance->isPlaying("FreezeDeath"));
    w.step(3.0);  // onto the second one while still slowed
    // Makes sure the enemy has come far enough, past 9.6 - 1.0 - 0.35 = 8.25, for the second sheet
    // to matter; otherwise the next checks would prove nothing.
    ASSERT_GT(e.logic().mainObject()->transform().position().x, 9.6f - 1.0f - 0.35f);
    // Slowed twice, it would walk at 0.0625 of its speed instead of 0.25.
    EXPECT_NEAR(e.logic().speed, walking * 0.25f, 1e-4);
    EXPECT_EQ(w.log().count("decreased: TestEnemy"), 1);
    w.step(2.0);  // five seconds after the first sheet
    // The second sheet must not restart the time either, or the enemy would still be slow here.
    EXPECT_FALSE(e.logic().IsFreezed);
    EXPECT_NEAR(e.logic().speed, walking, 1e-4);
}
