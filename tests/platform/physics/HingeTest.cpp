#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "RagDoll.h"

using namespace pb;
using pbtest::PhysicsFixture;

TEST(Hinge, HoldsALimbAndDisablingItLetsTheLimbFall) {
    PhysicsFixture w;
    SceneObject& torso = w.box("Body", {0, 5}, {1, 1}, BodyType::Kinematic);
    SceneObject& arm = w.box("arm", {0.9f, 5}, {0.6f, 0.2f});
    Hinge& hinge = arm.add<Hinge>();
    hinge.setConnectedBody(torso.get<Body>());
    hinge.setAnchor({-0.3f, 0});
    w.seconds(2);
    EXPECT_TRUE(hinge.jointed());
    // Hanging from the pin: the arm's centre swings below it.
    Vec2 pin = hinge.worldAnchor();
    EXPECT_NEAR(pin.x, 0.6f, 0.01f);
    EXPECT_NEAR(pin.y, 5.f, 0.01f);
    EXPECT_LT((hinge.connectedWorldAnchor() - pin).length(), 0.01f);
    EXPECT_LT(arm.transform().position().y, 5.f);
    EXPECT_GT(arm.transform().position().y, 4.6f);

    hinge.setEnabled(false);  // the limb comes loose
    EXPECT_FALSE(hinge.jointed());
    w.seconds(1.5);
    EXPECT_LT(arm.transform().position().y, -3.f);
}

TEST(Hinge, LimitsHoldAndFollowAMirroredParent) {
    for (bool mirrored : {false, true}) {
        PhysicsFixture w;
        w.physics->setGravity({0, 0});
        SceneObject& root = w.object("Enemy", {0, 0});
        if (mirrored) root.transform().setLocalEuler({0, 180, 0});
        SceneObject& upper = w.object("upper", {0, 0}, &root);
        upper.add<Body>(BodyType::Kinematic);
        upper.add<BoxCollider>(Vec2{0.2f, 1});
        SceneObject& lower = w.object("lower", {0, 0}, &root);
        lower.transform().setLocalPosition({0, -1, 0});
        Body& lb = lower.add<Body>();
        lower.add<BoxCollider>(Vec2{0.2f, 1});
        Hinge& knee = lower.add<Hinge>();
        knee.setConnectedBody(upper.get<Body>());
        knee.setAnchor({0, 0.5f});
        knee.setLimits(0, 45);  // bends one way only, in the enemy's own frame
        knee.setUseLimits(true);
        w.steps(1);
        // Spin it hard both ways: it stops at the limits. Turning the enemy's
        // own way (counter-clockwise in its frame) is clockwise in the world
        // when it is mirrored.
        float local = mirrored ? -1.f : 1.f;
        lb.setAngularVelocity(-600 * local);
        w.seconds(0.5);
        EXPECT_NEAR(knee.jointAngle(), 0.f, 3.f) << mirrored;
        EXPECT_NEAR(lower.transform().position().x, 0.f, 0.05f) << mirrored;
        lb.setAngularVelocity(600 * local);
        w.seconds(0.5);
        EXPECT_NEAR(knee.jointAngle(), 45.f, 3.f) << mirrored;
        // Bent 45 degrees, the foot points to the enemy's front (local +x).
        EXPECT_NEAR(lower.transform().position().x * local, 0.354f, 0.05f) << mirrored;
    }
}

TEST(Hinge, NestedPartsWriteTheirOwnPoseUnderAMovingParent) {
    // A skeleton as the enemy templates build it: each bone a child of the
    // one it hangs from, every one with its own body.
    for (bool mirrored : {false, true}) {
        PhysicsFixture w;
        SceneObject& root = w.object("Enemy", {0, 4});
        if (mirrored) root.transform().setLocalEuler({0, 180, 0});
        SceneObject* parent = &root;
        std::vector<SceneObject*> bones;
        for (int i = 0; i < 3; ++i) {
            SceneObject& bone = w.object("bone" + std::to_string(i), {0, 0}, parent);
            bone.transform().setLocalPosition({i == 0 ? 0.f : 0.6f, 0, 0});
            bone.transform().setLocalEuler({0, 0, 20});
            bone.add<Body>();
            bone.add<BoxCollider>(Vec2{0.6f, 0.1f}).setOffset({0.3f, 0});
            Hinge& h = bone.add<Hinge>();
            if (i > 0) h.setConnectedBody(parent->get<Body>());
            bones.push_back(&bone);
            parent = &bone;
        }
        for (int step = 0; step < 120; ++step) {
            w.steps(1);
            for (SceneObject* b : bones) {
                Body* body = b->get<Body>();
                ASSERT_NEAR(b->transform().position().x, body->position().x, 1e-4f);
                ASSERT_NEAR(b->transform().position().y, body->position().y, 1e-4f);
                float d = std::remainder(b->transform().rotation2D() - body->rotation(), 360.f);
                ASSERT_NEAR(d, 0.f, 0.01f) << b->name << " step " << step << " " << mirrored;
            }
        }
        // It swung down and the pins held.
        EXPECT_LT(bones[2]->transform().position().y, 3.5f);
        for (SceneObject* b : bones) {
            Hinge* h = b->get<Hinge>();
            EXPECT_LT((h->worldAnchor() - h->connectedWorldAnchor()).length(), 0.01f);
        }
    }
}

TEST(Hinge, WaitsForItsBodiesAndComesBackWithThem) {
    PhysicsFixture w;
    SceneObject& lamp = w.object("lamp", {0, 3});
    lamp.setActive(false);
    Body& body = lamp.add<Body>();
    lamp.add<BoxCollider>(Vec2{0.2f, 0.2f});
    Hinge& rope = lamp.add<Hinge>();
    rope.setAnchor({0, 0.5f});  // to a fixed point of the world
    lamp.setActive(true);
    EXPECT_TRUE(rope.jointed());
    w.seconds(1);
    EXPECT_NEAR(lamp.transform().position().y, 3.f, 0.02f);
    body.setEnabled(false);
    EXPECT_FALSE(rope.jointed());
    body.setEnabled(true);
    EXPECT_TRUE(rope.jointed());
    w.seconds(1);
    EXPECT_NEAR(lamp.transform().position().y, 3.f, 0.02f);
}

// Kicked hard (the force of a dismembering death, Die with Impact) or just
// dropped, the doll flies, lands and tumbles; the pins of its joints stay
// together (within 3 cm with the default sub-steps) and nothing flies off.
TEST(Hinge, ARagDollLandsAndTumblesWithoutStretching) {
    struct Case {
        Vec2 kick;
        float height;
    };
    const Case cases[] = {
        {{3000, 8000}, 2}, {{-3500, 8000}, 2}, {{2500, 8000}, 0.8f}, {{0, 0}, 6}, {{-3000, 0}, 1},
    };
    for (const Case& c : cases) {
        PhysicsFixture w;
        w.wall("line", {0, -0.5f}, {200, 1});
        SceneObject& doll = pbtest::buildRagDoll(w.scene());
        doll.transform().setPosition({0, c.height, 0});
        std::vector<Hinge*> hinges = doll.getAllInChildren<Hinge>();
        std::vector<Body*> bodies = doll.getAllInChildren<Body>();
        ASSERT_EQ(hinges.size(), 10u);
        ASSERT_EQ(bodies.size(), 11u);
        Body* torso = doll.findDescendant("Body")->get<Body>();
        w.steps(1);
        torso->addForce(c.kick);
        float worstGap = 0;
        for (int i = 0; i < 400; ++i) {
            w.steps(1);
            for (Hinge* h : hinges) {
                ASSERT_TRUE(h->jointed());
                worstGap =
                    std::max(worstGap, (h->worldAnchor() - h->connectedWorldAnchor()).length());
            }
        }
        SCOPED_TRACE(testing::Message() << "kick " << c.kick.x << "," << c.kick.y);
        EXPECT_LT(worstGap, 0.05f);
        Vec2 centre = torso->position();
        for (Body* b : bodies) {
            Vec2 p = b->position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_GT(p.y, -0.05f) << b->object().name;  // on the ground, not through it
            EXPECT_LT((p - centre).length(), 1.2f) << b->object().name;
            EXPECT_LT(b->velocity().length(), 0.5f) << b->object().name;  // settled
        }
    }
}
