/*
 * Drives the Big enemy through aiming, firing and dying in a small physics world. Targets are
 * placed by hand, the enemy is spawned from its template, and a few frames run before the aim's
 * radius and difference are set to fixed numbers, so the geometry of a test does not hang on the
 * template's values. Two kinds of target are told apart: a school becomes the enemy's damage
 * target and is hit on a timer, while the bus is fired at without becoming that target. The
 * results are read from the aim, the gun's shot count, the dummies' hit counts and the two face
 * sprites.
 */
#include <gtest/gtest.h>

#include "content/Services.h"
#include "enemies/EnemyBigController.h"
#include "enemies/EnemyWorld.h"
#include "enemies/Minigun.h"
#include "enemies/ShootEnemy1.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/SpriteRenderer.h"

using pb::EnemyBigController;
using pb::ShootEnemy1;
using pbtest::EnemyWorld;

namespace {

// A school as the Big enemy sees it: named and tagged, with a wall.
pb::DamageDummy& school(EnemyWorld& w, const char* name, float centreX) {
    // The wall is 2 wide and is given by its near edge, so a centre of 3.2 means an edge at 2.2.
    pb::DamageDummy& d = w.wall(centreX - 1, true, 2);
    d.object().name = name;
    d.object().tag = "school";
    return d;
}

// A bus hanging at (x, y): what the aim takes for the bus.
pb::SceneObject& bus(EnemyWorld& w, float x, float y) {
    pb::SceneObject& b = w.scene().create("BUS");
    b.tag = "BUS";
    b.transform().setPosition({x, y, 0});
    b.setLayer(w.layer("Player"));
    // A kinematic body is not pulled down by gravity, so the bus stays at the height where the
    // test hangs it.
    b.add<pb::Body>(pb::BodyType::Kinematic);
    b.add<pb::CircleCollider>(0.5f);
    return b;
}

// Gives null when the enemy or its Hips is missing, so a caller can assert on the result instead
// of crashing on the way to it.
ShootEnemy1* aimOf(EnemyBigController* e) {
    return e && e->Hips ? e->Hips->get<ShootEnemy1>() : nullptr;
}

// Accepts the null that aimOf may return and passes it on.
pb::Minigun* gunOf(ShootEnemy1* aim) {
    return aim && aim->minigun ? aim->minigun->get<pb::Minigun>() : nullptr;
}

}  // namespace

TEST(EnemyBig, ABusBehindIsIgnoredForTheNearestSchoolInRange) {
    EnemyWorld w;
    // Half a unit ahead is less than any lead he asks for (1 to 2); high
    // enough not to crash into him.
    bus(w, 0.5f, -1.6f);
    pb::DamageDummy& near = school(w, "Center", 3.2f);
    pb::DamageDummy& far = school(w, "Right", 7.6f);
    auto* root = w.spawn("EnemyBig", 0);
    auto* e = EnemyWorld::logic<EnemyBigController>(root);
    ASSERT_NE(e, nullptr);
    w.world().frames(2);
    ShootEnemy1* aim = aimOf(e);
    ASSERT_NE(aim, nullptr);
    // With a radius of 4.5 the school centred at 3.2 can be reached from near 0 and the one at 7.6
    // cannot. The bus, 0.5 ahead, falls short of the lead of 1.
    aim->radius = 4.5f;
    aim->difference = 1;
    w.step(3.2);
    EXPECT_TRUE(aim->firing());
    EXPECT_EQ(e->TargetToDamage(), &near.object());
    EXPECT_EQ(e->speed, 0);
    // The timed hitting wears the school he aims at, once per cooldown.
    EXPECT_GE(near.hits, 2);
    // The upper bound matters as much as the lower one: more than ten shots are fired in the same
    // time, so a hit for each shot would break it.
    EXPECT_LE(near.hits, 4);
    EXPECT_EQ(far.hits, 0);
    EXPECT_GT(gunOf(aim)->shots(), 10);
    // The angry face is on while he fires.
    EXPECT_EQ(e->angry->get<pb::SpriteRenderer>()->color.a, 1);
    EXPECT_EQ(e->idle->get<pb::SpriteRenderer>()->color.a, 0);
}

TEST(EnemyBig, FiringAtTheBusLeavesTheSchoolTargetAsItWas) {
    EnemyWorld w;
    // Three units ahead is more than the lead of 1 set below, so this bus counts as in front of
    // him.
    pb::SceneObject& b = bus(w, 3, -3);
    // A school does exist, but at 30 it is far out of range: the null target below is not due to
    // an empty scene.
    pb::DamageDummy& c = school(w, "Center", 30);
    auto* root = w.spawn("EnemyBig", 0);
    auto* e = EnemyWorld::logic<EnemyBigController>(root);
    w.world().frames(2);
    ShootEnemy1* aim = aimOf(e);
    aim->radius = 4.5f;
    aim->difference = 1;
    EXPECT_EQ(aim->RequiredTarget(), &b);
    w.step(2);
    EXPECT_TRUE(aim->firing());
    EXPECT_EQ(e->TargetToDamage(), nullptr);
    EXPECT_EQ(c.hits, 0);
    EXPECT_GT(gunOf(aim)->shots(), 5);
    // He walks on once the bus leaves his range.
    b.transform().setPosition({40, 5, 0});
    // The bus was moved directly, so a few frames must pass before the aim and the walk can react
    // to it.
    w.world().frames(3);
    EXPECT_FALSE(aim->firing());
    EXPECT_GT(e->speed, 0);
    EXPECT_EQ(e->idle->get<pb::SpriteRenderer>()->color.a, 1);
}

TEST(EnemyBig, FromTheRightTheHipsAimMirroredAtTheTarget) {
    for (bool fromRight : {false, true}) {
        SCOPED_TRACE(fromRight ? "from the right" : "from the left");
        EnemyWorld w;
        // Mirrors the bus to the side he walks towards, so both rounds have the same geometry
        // apart from the sign of x.
        float side = fromRight ? -1.f : 1.f;
        pb::SceneObject& b = bus(w, 3.2f * side, -2.6f);
        auto* root = w.spawn("EnemyBig", 0, fromRight);
        auto* e = EnemyWorld::logic<EnemyBigController>(root);
        w.world().frames(2);
        ShootEnemy1* aim = aimOf(e);
        aim->radius = 5;
        aim->difference = 1;
        w.world().frames(3);
        ASSERT_TRUE(aim->firing());
        EXPECT_EQ(e->Hips->transform().mirrored(), fromRight);
        // The barrel lies on the line from the gun to the bus.
        pb::Transform& muzzle = aim->minigun->transform();
        pb::Vec3 barrel = muzzle.right();
        pb::Vec2 to = b.transform().position2D() - muzzle.position2D();
        float len = std::sqrt(to.x * to.x + to.y * to.y);
        // Dot product over the length of the line to the bus; the barrel axis has length 1. A
        // value of 0.97 allows about 14 degrees of error, and a barrel turned the wrong way round
        // would give a negative number.
        float cosine = (barrel.x * to.x + barrel.y * to.y) / len;
        EXPECT_GT(cosine, 0.97f);
    }
}

TEST(EnemyBig, TheIntroductionSwitchesTheAimOff) {
    EnemyWorld w;
    w.engine().scenes().add("Intro", [](pb::Scene& s) { pb::placeServices(s); });
    // The scene is loaded before the bus and the enemy are created, so that both start their life
    // in the introduction and not in the battle.
    w.engine().loadSceneNow("Intro");
    bus(w, 2.5f, -3.5f);
    auto* root = w.spawn("EnemyBig", 0);
    auto* e = EnemyWorld::logic<EnemyBigController>(root);
    w.step(1);
    ShootEnemy1* aim = aimOf(e);
    ASSERT_NE(aim, nullptr);
    EXPECT_FALSE(aim->enabled());
    // A bus ahead of him and a full second of time, yet no shot: the disabled aim really keeps the
    // gun quiet.
    EXPECT_EQ(gunOf(aim)->shots(), 0);
}

TEST(EnemyBig, KilledWhileFiringDropsTheGunAndTheAngryFace) {
    EnemyWorld w;
    bus(w, 3, -3);
    auto* root = w.spawn("EnemyBig", 0);
    auto* e = EnemyWorld::logic<EnemyBigController>(root);
    w.world().frames(2);
    ShootEnemy1* aim = aimOf(e);
    aim->radius = 4.5f;
    aim->difference = 1;
    w.world().frames(5);
    ASSERT_TRUE(aim->firing());
    // Looked up before Die, while the gun still hangs under the root; the pointer is used again
    // after it has dropped.
    pb::SceneObject* gun = root->findDescendant("WEAPON");
    e->Die(false, false, false);
    w.world().frames(3);
    EXPECT_FALSE(aim->enabled());
    EXPECT_EQ(e->angry->get<pb::SpriteRenderer>()->color.a, 0);
    ASSERT_NE(gun, nullptr);
    // Dynamic means that physics now moves the gun, so it falls instead of following the hand.
    EXPECT_EQ(gun->get<pb::Body>()->type(), pb::BodyType::Dynamic);
}
