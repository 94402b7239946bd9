/*
 * Checks the physics world's area and ray queries, and that collider shapes follow the transforms
 * of their objects. Each test builds a small scene whose edges are easy to work out by hand, then
 * probes points, circles, boxes or rays just inside and just outside those edges. Tests that move,
 * turn, scale or reparent objects run a physics step before probing again, while the destruction
 * test queries at once, without a step.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace pb;
using pbtest::PhysicsFixture;

namespace {

// Sorting makes the comparison independent of the order in which an area query reports its
// colliders, so expected lists are written alphabetically.
std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs)
        out.push_back(c->object().name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(Queries, AreasFindCollidersByShapeMaskAndTriggerFlag) {
    PhysicsFixture w;
    w.physics->layers().define(8, "ENEMY");
    w.wall("a", {0, 0}, {1, 1}).setLayer(8);
    w.wall("b", {3, 0}, {1, 1});
    SceneObject& reach = w.wall("reach", {0, 3}, {1, 1});
    reach.get<BoxCollider>()->setTrigger(true);
    w.object("ball", {-3, 0}).add<CircleCollider>(0.5f);

    using T = PhysicsWorld::Triggers;
    // The queries run while the table is being filled, so each row holds a finished result and the
    // loop below only compares.
    struct Case {
        const char* what;
        std::vector<Collider*> found;
        std::vector<std::string> expected;
    };
    PhysicsWorld& p = *w.physics;
    // Wall a covers -0.5 to 0.5 on both axes and b covers x from 2.5 to 3.5. A circle at (1.5, 0)
    // is therefore 1.0 from each: radius 0.9 misses both, and the rows that should hit at that
    // distance use 1.1. The box 4.5 long reaches about 1.59 along each axis when turned by 45
    // degrees, so its ends lie near -0.09 and 3.09, inside the walls at the corners. No step has
    // run since the objects were made, so new colliders must be found without one.
    const Case cases[] = {
        {"circle reaching a and ball", p.overlapCircle({-1.5f, 0}, 1.1f), {"a", "ball"}},
        {"circle reaching nothing", p.overlapCircle({1.5f, 0}, 0.9f), {}},
        {"circle with the trigger", p.overlapCircle({0, 1.5f}, 1.1f), {"a", "reach"}},
        {"circle without triggers",
         p.overlapCircle({0, 1.5f}, 1.1f, LayerMask::all(), T::Ignore),
         {"a"}},
        {"circle, ENEMY only", p.overlapCircle({0, 1.5f}, 1.1f, LayerMask::of({8})), {"a"}},
        {"circle, all but ENEMY", p.overlapCircle({0, 1.5f}, 1.1f, ~LayerMask::of({8})), {"reach"}},
        {"flat box across a and b", p.overlapBox({1.5f, 0}, {4, 0.2f}), {"a", "b"}},
        {"the same box turned upright misses both", p.overlapBox({1.5f, 0}, {4, 0.2f}, 90), {}},
        {"a box turned up the diagonal", p.overlapBox({1.5f, 1.5f}, {4.5f, 0.2f}, 45), {"a"}},
        {"turned the other way", p.overlapBox({1.5f, 1.5f}, {4.5f, 0.2f}, -45), {"b", "reach"}},
        {"point inside a", p.overlapPoint({0.4f, -0.4f}), {"a"}},
        {"point between", p.overlapPoint({1.5f, 0}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(c.found), c.expected) << c.what;
}

TEST(Queries, RaysReturnEveryHitNearestFirst) {
    PhysicsFixture w;
    // The walls are created out of distance order, so a result in creation order would fail the
    // check.
    w.wall("far", {0, -8}, {4, 1});
    w.wall("line", {0, -10}, {20, 0.1f});
    w.wall("School", {0, -3}, {2, 2}).get<BoxCollider>()->setTrigger(true);
    w.object("head", {0.2f, -6}).add<CircleCollider>(0.5f);
    SceneObject& bus = w.wall("bus", {0, 0}, {2, 1});

    std::vector<RayHit> hits = w.physics->raycastAll({0, 0}, {0, -1});
    std::vector<std::string> order;
    for (const RayHit& h : hits)
        order.push_back(h.collider->object().name);
    // Starting inside the bus: it comes first, at distance 0.
    EXPECT_EQ(order, (std::vector<std::string>{"bus", "School", "head", "far", "line"}));
    // The checks below index up to hits[4], so a wrong count has to stop the test here.
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_FLOAT_EQ(hits[0].distance, 0.f);
    // School's top edge is at -3 + 1 = -2, and its normal points up, back towards the ray's start.
    EXPECT_NEAR(hits[1].distance, 2.f, 0.02f);
    EXPECT_NEAR(hits[1].point.y, -2.f, 0.02f);
    EXPECT_NEAR(hits[1].normal.y, 1.f, 1e-4f);
    EXPECT_NEAR(hits[4].point.y, -9.95f, 0.02f);
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);

    // Limited length, no triggers, and a mask.
    using T = PhysicsWorld::Triggers;
    // Within 6 units lie the bus, School and the head, hit at about 5.54. Ignoring triggers drops
    // School, which leaves two.
    EXPECT_EQ(w.physics->raycastAll({0, 0}, {0, -1}, 6.f, LayerMask::all(), T::Ignore).size(), 2u);
    bus.setLayer(3);
    // The mask drops only the bus on layer 3, so four of the five hits remain.
    EXPECT_EQ(
        w.physics
            ->raycastAll({0, 0}, {0, -1}, PhysicsWorld::kUnlimited, LayerMask::all().without(3))
            .size(),
        4u);
    // A zero direction gives no ray to follow, and the result is empty even though the start lies
    // inside the bus.
    EXPECT_TRUE(w.physics->raycastAll({0, 0}, {0, 0}).empty());
}

TEST(Queries, ObjectsOnTheirWayOutAreNotFound) {
    PhysicsFixture w;
    // The collider sits on a child while the parent is destroyed, so the query has to notice that
    // an ancestor is on its way out. No step or frame runs between destroy() and the queries.
    SceneObject& enemy = w.object("enemy", {0, 0});
    w.object("Body", {0, 0}, &enemy).add<BoxCollider>(Vec2{1, 1});
    w.steps(1);
    EXPECT_EQ(w.physics->overlapPoint({0, 0}).size(), 1u);
    w.scene().destroy(&enemy);
    EXPECT_TRUE(w.physics->overlapPoint({0, 0}).empty());
    EXPECT_TRUE(w.physics->raycastAll({0, 5}, {0, -1}).empty());
}

// Both ways of flipping a parent must give the same mirrored shapes, so one set of probe points
// serves both cases. A fresh world per case keeps the first from affecting the second.
TEST(Queries, AColliderUnderAMirroredParentIsMirrored) {
    struct Case {
        const char* how;
        Vec3 euler;
        Vec3 scale;
    };
    const Case cases[] = {
        {"half a turn about the vertical axis", {0, 180, 0}, {1, 1, 1}},
        {"negative x scale", {0, 0, 0}, {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        PhysicsFixture w;
        SceneObject& root = w.object("EnemyRight", {10, 0});
        root.transform().setLocalEuler(c.euler);
        root.transform().setLocalScale(c.scale);
        SceneObject& logic = w.object("logic", {0, 0}, &root);
        // The fixture's object() sets a world position, here the origin, so the local position is
        // set again to put the child on its parent at x = 10.
        logic.transform().setLocalPosition({0, 0, 0});
        // A reach in front of the enemy: offset to its local right, and a
        // wedge of a box turned by 30 degrees.
        BoxCollider& reach = logic.add<BoxCollider>(Vec2{2, 0.5f});
        // In local x the box covers 0.5 to 2.5. Mirrored about x = 10 that becomes 7.5 to 9.5,
        // which holds 8.5 but not 11.5.
        reach.setOffset({1.5f, 0.5f});
        SceneObject& arm = w.object("arm", {0, 0}, &root);
        arm.transform().setLocalPosition({1, 2, 0});
        arm.transform().setLocalEuler({0, 0, 30});
        arm.add<BoxCollider>(Vec2{2, 0.2f});
        w.steps(1);
        SCOPED_TRACE(c.how);
        EXPECT_EQ(w.physics->overlapPoint({8.5f, 0.5f}).size(), 1u);  // in front: to the left
        EXPECT_TRUE(w.physics->overlapPoint({11.5f, 0.5f}).empty());
        EXPECT_TRUE(logic.transform().mirrored());
        // The arm points up and to the left: its far end at local (1.87, 0.5)
        // from the pivot lies at world (10 - 1 - 0.87, 2 + 0.5).
        EXPECT_EQ(w.physics->overlapPoint({8.2f, 2.45f}).size(), 1u);
        // If the position were mirrored but the turn were not, the arm's lower end would lie near
        // (8.13, 1.5) and cover this point.
        EXPECT_TRUE(w.physics->overlapPoint({8.2f, 1.55f}).empty());
        // Turning the enemy back around moves its colliders with it.
        root.transform().setLocalEuler({0, 0, 0});
        root.transform().setLocalScale({1, 1, 1});
        w.steps(1);
        EXPECT_EQ(w.physics->overlapPoint({11.5f, 0.5f}).size(), 1u);
        EXPECT_TRUE(w.physics->overlapPoint({8.5f, 0.5f}).empty());
    }
}

TEST(Queries, CollidersFollowTheirObjectsMovedByCodeOrAnimation) {
    PhysicsFixture w;
    SceneObject& enemy = w.object("Enemy", {0, 0});
    enemy.add<Body>(BodyType::Kinematic);
    SceneObject& arm = w.object("arm", {0, 0}, &enemy);
    // The offset of half the length puts one end of the box at the arm's pivot, so it covers x
    // from 0 to 1 and turning the arm swings it like a limb.
    arm.add<BoxCollider>(Vec2{1, 0.2f}).setOffset({0.5f, 0});
    w.steps(1);
    EXPECT_EQ(w.physics->overlapPoint({0.9f, 0}).size(), 1u);
    // The body walks and the arm swings up (its own pose in the body changes).
    enemy.transform().setPosition({5, 0, 0});
    arm.transform().setLocalEuler({0, 0, 90});
    w.steps(1);
    EXPECT_TRUE(w.physics->overlapPoint({5.9f, 0}).empty());
    // Turned by 90 degrees about (5, 0), the arm covers y from 0 to 1. The point (5.9, 0) would be
    // hit only if the turn had been missed.
    EXPECT_EQ(w.physics->overlapPoint({5, 0.9f}).size(), 1u);
    // Only the body moves: the arm keeps its pose in it.
    enemy.transform().setPosition({8, 1, 0});
    w.steps(1);
    EXPECT_EQ(w.physics->overlapPoint({8, 1.9f}).size(), 1u);
    // A scale on the body reaches the shape too.
    enemy.transform().setLocalScale({2, 2, 1});
    w.steps(1);
    // The arm rises from (8, 1). Its length doubles from 1 to 2, so its end moves from y = 2 to y
    // = 3 and 2.8 is now inside.
    EXPECT_EQ(w.physics->overlapPoint({8, 2.8f}).size(), 1u);
    // And moved under another parent, it leaves the body: fixed in the world.
    SceneObject& stand = w.object("stand", {0, 0});
    // The same point is still hit afterwards, so passing true keeps the arm's place, turn and size
    // in the world under the new parent.
    arm.setParent(&stand, true);
    w.steps(1);
    EXPECT_EQ(arm.get<BoxCollider>()->attachedBody(), nullptr);
    EXPECT_EQ(w.physics->overlapPoint({8, 2.8f}).size(), 1u);
}

TEST(Queries, ScaledParentsScaleShapes) {
    PhysicsFixture w;
    SceneObject& root = w.object("big", {0, 0});
    root.transform().setLocalScale({2, 3, 1});
    w.object("box", {0, 0}, &root).add<BoxCollider>(Vec2{1, 1});
    w.object("ball", {0, 0}, &root).add<CircleCollider>(0.5f).setOffset({3, 0});
    w.steps(1);
    // The unit box becomes 2 by 3, so its corner is at (1, 1.5). The circle starts at x = 4.5 and
    // stays out of this result.
    EXPECT_EQ(names(w.physics->overlapPoint({0.9f, 1.4f})), std::vector<std::string>{"box"});
    // A circle follows the larger scale axis: radius 1.5 around (6, 0).
    EXPECT_EQ(names(w.physics->overlapPoint({6, 1.4f})), std::vector<std::string>{"ball"});
}

TEST(Queries, DebugSegmentsOutlineCollidersAndJoints) {
    PhysicsFixture w;
    w.wall("ground", {0, 0}, {4, 1});
    SceneObject& lamp = w.box("lamp", {0, 3}, {0.5f, 0.5f});
    lamp.add<Hinge>().setAnchor({0, 0.25f});
    w.object("ball", {3, 3}).add<CircleCollider>(0.5f);
    w.steps(1);
    std::vector<DebugSegment> segs = w.physics->debugSegments();
    auto count = [&](DebugSegment::Kind k) {
        return std::count_if(segs.begin(), segs.end(),
                             [&](const DebugSegment& s) { return s.kind == k; });
    };
    // The wall and the ball have no body, so both count as Static; the lamp has a dynamic body and
    // gives the 4 Solid segments of its box.
    EXPECT_EQ(count(DebugSegment::Kind::Static), 4 + 17);  // the box, the circle and its spoke
    EXPECT_EQ(count(DebugSegment::Kind::Solid), 4);
    EXPECT_GE(count(DebugSegment::Kind::Joint), 3);
    for (const DebugSegment& s : segs) {
        // The ball's lowest point is y = 2.5, so this filter leaves the ground's outline, whose
        // corners all lie at y = 0.5 or -0.5.
        if (s.kind == DebugSegment::Kind::Static && s.a.y < 1) {
            EXPECT_NEAR(std::abs(s.a.y), 0.5f, 0.02f);
        }
    }
}
