/*
 * Checks how the layer table decides which colliders meet, first as plain data and then inside a
 * running physics world. The world tests share one pattern: define the layers, place objects, give
 * them layers, advance by fixed steps, then read positions or the contact log. Layers and the
 * matrix are also changed while contacts are live, and the effect is expected in the steps that
 * follow.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/engine/Log.h"

using namespace pb;
using pbtest::ContactLog;
using pbtest::PhysicsFixture;

namespace {

// The game's table: more than 16 layers, 8 and 15 used by number.
void defineLayers(Layers& l) {
    l.define(8, "ENEMY");
    l.define(15, "PARTS");
    l.define(20, "IgnorePlayerAndEnemy");
    l.define(31, "Ground");
    // Pairs collide unless switched off, so 0 and 31 still meet although no call here names them
    // together.
    l.setCollides(l.index("IgnorePlayerAndEnemy"), l.index("Ground"), false);
    l.setCollides(8, 15, false);
}

}  // namespace

TEST(Layers, NamesNumbersAndMasks) {
    Layers l;
    defineLayers(l);
    EXPECT_EQ(l.index("Default"), 0);
    EXPECT_EQ(l.index("PARTS"), 15);
    EXPECT_EQ(l.name(31), "Ground");
    EXPECT_FALSE(l.collides(8, 15));
    // One setCollides(8, 15) call must hold for both orders of the pair.
    EXPECT_FALSE(l.collides(15, 8));
    EXPECT_TRUE(l.collides(8, 8));
    EXPECT_FALSE(l.collides(20, 31));
    EXPECT_TRUE(l.collides(0, 31));
    EXPECT_EQ(l.mask({"ENEMY", "PARTS"}), LayerMask::of({8, 15}));
    EXPECT_TRUE(l.collisionMask(8).contains(31));
    EXPECT_FALSE(l.collisionMask(8).contains(15));
    LogCapture log;
    EXPECT_EQ(l.index("NoSuchLayer"), -1);
    EXPECT_EQ(l.mask({"NoSuchLayer"}), LayerMask::none());
}

TEST(Layers, TheMatrixDecidesWhatLandsAndAChangeActsAtOnce) {
    PhysicsFixture w;
    defineLayers(w.physics->layers());
    SceneObject& ground = w.wall("ground", {0, -0.5f}, {20, 1});
    ground.setLayer(31);
    SceneObject& enemy = w.box("enemy", {-2, 1});
    enemy.setLayer(8);
    SceneObject& remains = w.box("remains", {2, 1});
    remains.setLayer(20);
    ContactLog& log = enemy.add<ContactLog>();
    w.seconds(1.5);
    // The ground's top is at -0.5 + 0.5 = 0, so a unit box at rest has its centre at 0.5.
    EXPECT_NEAR(enemy.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(remains.transform().position().y, -3.f);  // fell through

    // Dying moves the enemy to the remains' layer: it ends its contact and falls.
    enemy.setLayer(20);
    w.steps(1);
    EXPECT_EQ(log.lines.back(), "CE ground");
    w.seconds(0.5);
    EXPECT_LT(enemy.transform().position().y, -0.2f);
    // The content may change the matrix too; that also re-filters live contacts.
    SceneObject& crate = w.box("crate", {6, 1});
    w.seconds(1);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    w.physics->layers().setCollides(0, 31, false);
    w.seconds(0.5);
    EXPECT_LT(crate.transform().position().y, -0.2f);
}

TEST(Layers, TriggersBetweenNonDynamicBodiesFollowTheMatrixToo) {
    PhysicsFixture w;
    defineLayers(w.physics->layers());
    SceneObject& school = w.wall("School", {0, 0}, {2, 2});
    school.setLayer(8);
    SceneObject& reach = w.box("reach", {1, 0}, {1, 1}, BodyType::Kinematic);
    reach.get<BoxCollider>()->setTrigger(true);
    reach.setLayer(15);  // 8 and 15 do not meet
    // The boxes overlap from x = 0.5 to 1 throughout and neither moves, so only the layer changes
    // can begin or end this contact.
    ContactLog& log = reach.add<ContactLog>();
    w.steps(2);
    EXPECT_TRUE(log.lines.empty());
    reach.setLayer(8);
    w.steps(1);
    EXPECT_EQ(log.lines.front(), "TB School");
    reach.setLayer(15);
    w.steps(1);
    EXPECT_EQ(log.lines.back(), "TE School");
}
