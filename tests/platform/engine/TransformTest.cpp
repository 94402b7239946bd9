/*
 * Checks how positions, rotations and mirroring pass from a parent transform to its child, and how
 * a world pose set on a child is turned back into local values. Each test builds a small hierarchy
 * in a new engine and compares world results within a tolerance.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

using namespace pb;

TEST(Transform, HalfTurnAboutVerticalMirrorsChildrenAndTheirRightAxis) {
    Engine e;
    SceneObject& enemy = e.scene().create("EnemyRight");
    SceneObject& hand = e.scene().create("hand", &enemy);
    hand.transform().setLocalPosition({1, 0.5f, 0});
    hand.transform().setLocalRotationZ(30);
    enemy.transform().setPosition({10, -4.4f, 0});
    enemy.transform().setLocalEuler({0, 180, 0});

    EXPECT_TRUE(enemy.transform().mirrored());
    EXPECT_TRUE(hand.transform().mirrored());
    // The half turn flips the child's x offset and keeps y: 10 - 1 = 9 and -4.4 + 0.5 = -3.9. The
    // hand's own 30 degrees do not shift it.
    EXPECT_NEAR(hand.transform().position().x, 9, 1e-5);
    EXPECT_NEAR(hand.transform().position().y, -3.9f, 1e-5);
    EXPECT_NEAR(enemy.transform().right().x, -1, 1e-5);
    // Walking "right" along its own axis takes it left on screen.
    enemy.transform().translateSelf({2, 0, 0});
    EXPECT_NEAR(enemy.transform().position().x, 8, 1e-5);
}

TEST(Transform, SetWorldPositionAndRotationUnderScaledMirroredParent) {
    Engine e;
    SceneObject& p = e.scene().create("p");
    p.transform().setPosition({3, 1, 0});
    p.transform().setLocalScale({-2, 2, 1});
    SceneObject& c = e.scene().create("c", &p);
    c.transform().setPosition({0, 0, 0});
    // The local position has to become (1.5, -0.5), because 3 - 2 * 1.5 = 0 and 1 + 2 * -0.5 = 0.
    EXPECT_NEAR(c.transform().position().x, 0, 1e-5);
    EXPECT_NEAR(c.transform().position().y, 0, 1e-5);
    c.transform().setRotation2D(40);
    EXPECT_NEAR(c.transform().rotation2D(), 40, 1e-3);
    c.transform().rotateWorld2D(-90);
    EXPECT_NEAR(c.transform().rotation2D(), -50, 1e-3);
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    Engine e;
    SceneObject& a = e.scene().create("a");
    a.transform().setPosition({5, 5, 0});
    a.transform().setLocalRotationZ(90);
    SceneObject& limb = e.scene().create("limb");
    limb.transform().setPosition({6, 4, 0});
    limb.transform().setRotation2D(10);
    uint32_t v = limb.transform().version();
    // Under a parent at (5, 5) turned by 90 degrees, the same world pose means local position (-1,
    // -1) and local rotation -80.
    limb.setParent(&a);
    EXPECT_NEAR(limb.transform().position().x, 6, 1e-4);
    EXPECT_NEAR(limb.transform().position().y, 4, 1e-4);
    EXPECT_NEAR(limb.transform().rotation2D(), 10, 1e-3);
    a.transform().setPosition({0, 0, 0});
    EXPECT_GT(limb.transform().version(), v);  // moving a parent moves the child
}
