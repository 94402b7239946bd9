/*
 * Checks how a Body and its object's transform drive each other: dynamic bodies move their object,
 * code that moves an object moves its body, and kinematic bodies work both ways. Each test builds
 * small boxes in a PhysicsFixture, advances by fixed steps or by seconds, and compares with values
 * worked out by hand. A step is 1/50 of a second, which most of the expected numbers rest on. The
 * later tests cover bodies that are frozen, switched off, changed in type or removed, and what
 * becomes of their colliders.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"

using namespace pb;
using pbtest::PhysicsFixture;

namespace {

// Pushes its body once, in its first physics step, the way the flight code
// steers the parachute: velocity zeroed, then Speed x 50 x direction as a
// continuous force at the world point (direction.x, direction.y).
class Steer : public Component {
  public:
    Steer(float speed, Vec2 dir) : speed_(speed), dir_(dir) {}
    void onPhysicsStep() override {
        // Without this the force would be applied again in the second step, and the test could not
        // show that the speed is kept.
        if (done_) return;
        done_ = true;
        Body* b = getComponent<Body>();
        b->setGravityScale(0);
        b->setVelocity({0, 0});
        // On a body of mass 1 the factor 50 cancels the step of 1/50 s: speed 3 along {1, 0} is a
        // force of 150, and 150 x 0.02 = 3. A point away from the centre adds spin but does not
        // change the linear velocity.
        b->addForceAtPosition(dir_ * (speed_ * 50.f), dir_, ForceMode::Force);
    }

  private:
    float speed_;
    Vec2 dir_;
    bool done_ = false;
};

}  // namespace

TEST(Body, FallsUnderGravityScaledAndTheObjectFollows) {
    struct Case {
        float scale;
    };
    // A scale of -1 makes the box rise and 0 leaves it hanging, so the sign and the zero are
    // covered as well.
    for (Case c : {Case{1.f}, Case{-1.f}, Case{0.f}}) {
        PhysicsFixture w;
        SceneObject& o = w.box("crate", {0, 10});
        Body* b = o.get<Body>();
        b->setGravityScale(c.scale);
        w.steps(50);  // one second
        EXPECT_NEAR(b->velocity().y, -9.81f * c.scale, 1e-3f) << c.scale;
        EXPECT_NEAR(b->velocity().x, 0.f, 1e-6f);
        // Semi-implicit Euler over n sub-steps in one second: 0.5 g t^2 (1 + 1/n).
        float n = 50.f * static_cast<float>(w.physics->settings().subSteps);
        // The bracket is the error of stepping and shrinks with more steps: 4 sub-steps, say,
        // would give n = 200 and a fall of 4.905 x 1.005 = 4.93 instead of 4.905.
        float fallen = 0.5f * 9.81f * (1 + 1 / n) * c.scale;
        EXPECT_NEAR(o.transform().position().y, 10.f - fallen, 1e-3f) << c.scale;
        EXPECT_NEAR(o.transform().position().y, b->position().y, 1e-5f);
    }
}

TEST(Body, ForceAtAPointForOneStepGivesTheFlightSpeed) {
    const float speed = 3.f;
    // All four directions have length 1, so the resulting speed is the same for each.
    for (Vec2 dir : {Vec2{1, 0}, Vec2{0, 1}, Vec2{-0.6f, 0.8f}, Vec2{0.70710678f, -0.70710678f}}) {
        PhysicsFixture w;
        SceneObject& p = w.box("parachute", {4, 2});
        p.add<Steer>(speed, dir);
        w.steps(1);
        Vec2 v = p.get<Body>()->velocity();
        EXPECT_NEAR(v.x, speed * dir.x, 1e-4f);
        EXPECT_NEAR(v.y, speed * dir.y, 1e-4f);
        // A second step without force keeps it (no gravity, no damping).
        w.steps(1);
        EXPECT_NEAR(p.get<Body>()->velocity().x, speed * dir.x, 1e-4f);
    }
}

TEST(Body, ImpulseAndTorqueFollowMassAndForceMode) {
    PhysicsFixture w;
    SceneObject& o = w.box("bomb", {0, 0});
    Body* b = o.get<Body>();
    b->setGravityScale(0);
    b->setMass(0.5f);
    EXPECT_FLOAT_EQ(b->mass(), 0.5f);
    b->addForce({1, 0}, ForceMode::Impulse);  // at once: J / m
    // Read before any step has run: an impulse changes the velocity inside the call, here 1 / 0.5
    // = 2.
    EXPECT_NEAR(b->velocity().x, 2.f, 1e-5f);
    // A continuous torque, unlike the impulse, needs a step to take effect.
    b->addTorque(1.f, ForceMode::Force);
    w.steps(1);
    EXPECT_GT(b->angularVelocity(), 0.f);  // counter-clockwise
    EXPECT_GT(o.transform().rotation2D(), 0.f);
    // One step at 2 units per second: 2 x 0.02 = 0.04.
    EXPECT_NEAR(o.transform().position().x, 0.04f, 1e-4f);
}

TEST(Body, FreezingHoldsTheFrozenMotionOnly) {
    struct Case {
        // Bits that can be combined with |, as the mixed rows of the table do.
        uint8_t freeze;
        bool movesX, movesY, turns;
    };
    const Case cases[] = {
        {Body::FreezeNone, true, true, true},
        {Body::FreezePositionX, false, true, true},
        {Body::FreezePositionY, true, false, true},
        {Body::FreezeRotation, true, true, false},
        {Body::FreezePositionX | Body::FreezeRotation, false, true, false},
        {Body::FreezePosition, false, false, true},
        {Body::FreezeAll, false, false, false},
    };
    for (const Case& c : cases) {
        PhysicsFixture w;
        SceneObject& o = w.box("bus", {0, 5});
        Body* b = o.get<Body>();
        b->setConstraints(c.freeze);
        // A force lasts for one step, so it is given anew each time. Half a second at 20 per unit
        // of mass moves a free box about 2.5 in x; in y gravity alone does it, about 1.2.
        for (int i = 0; i < 25; ++i) {
            b->addForce({20, 0});
            b->addTorque(2);
            w.steps(1);
        }
        Vec3 p = o.transform().position();
        SCOPED_TRACE(static_cast<int>(c.freeze));
        EXPECT_EQ(std::abs(p.x) > 0.1f, c.movesX) << p.x;
        EXPECT_EQ(std::abs(p.y - 5) > 0.1f, c.movesY) << p.y;
        EXPECT_EQ(std::abs(o.transform().rotation2D()) > 1.f, c.turns);
        // The limit of 0.1 above only tells moving from still; a frozen axis must hold ten times
        // closer.
        if (!c.movesX) {
            EXPECT_NEAR(p.x, 0.f, 0.01f);
        }
        if (!c.movesY) {
            EXPECT_NEAR(p.y, 5.f, 0.01f);
        }
    }
}

TEST(Body, AFullyFrozenBodyIsNotPushedAndThawsWhereItIs) {
    PhysicsFixture w;
    SceneObject& frozen = w.box("box", {0, 0});
    frozen.get<Body>()->setConstraints(Body::FreezeAll);
    SceneObject& ball = w.box("ball", {0, 3});
    w.seconds(2);
    EXPECT_NEAR(frozen.transform().position().y, 0.f, 1e-5f);
    // Half of the frozen box and half of the ball's box make 1 between the centres.
    EXPECT_NEAR(ball.transform().position().y, 1.f, 0.05f);  // resting on it
    frozen.get<Body>()->setConstraints(Body::FreezeNone);
    w.seconds(0.5);
    // Half a second of free fall is about 1.2, so -0.5 is passed easily, and it falls from where
    // it was frozen.
    EXPECT_LT(frozen.transform().position().y, -0.5f);
}

TEST(Body, MovingADynamicObjectByCodeMovesTheBody) {
    PhysicsFixture w;
    SceneObject& o = w.box("enemy", {0, 0});
    o.get<Body>()->setGravityScale(0);
    // The body has a pose of its own by now, so the new transform has to win over it.
    w.steps(2);
    o.transform().setPosition({7, 3, 0});
    o.transform().setRotation2D(30);
    w.steps(1);
    EXPECT_NEAR(o.get<Body>()->position().x, 7.f, 1e-5f);
    EXPECT_NEAR(o.get<Body>()->position().y, 3.f, 1e-5f);
    EXPECT_NEAR(o.get<Body>()->rotation(), 30.f, 1e-3f);
    // The step must not write the old pose of the body back over the one set by code.
    EXPECT_NEAR(o.transform().position().x, 7.f, 1e-5f);
}

TEST(Body, KinematicFollowsItsTransformAndCarriesWhatRestsOnIt) {
    PhysicsFixture w;
    SceneObject& lift = w.box("lift", {0, 0}, {4, 0.5f}, BodyType::Kinematic);
    // The lift's top is at 0.25 and the crate is 1 high, so at 0.75 it starts out just touching.
    SceneObject& crate = w.box("crate", {0, 0.75f}, {1, 1});
    w.seconds(0.5);
    for (int i = 0; i < 50; ++i) {
        lift.transform().translateWorld({0, 0.04f, 0});  // 2 units per second, by code
        w.steps(1);
        // Moved by velocity, the lift pushes the crate instead of passing through it.
        EXPECT_GT(crate.transform().position().y, lift.transform().position().y + 0.6f);
    }
    // 50 moves of 0.04 make 2, and the crate keeps its 0.75 above that.
    EXPECT_NEAR(lift.get<Body>()->position().y, 2.f, 1e-3f);
    EXPECT_NEAR(crate.transform().position().y, 2.75f, 0.05f);
    // Kinematic bodies report no velocity of their own once the code stops.
    w.steps(1);
    EXPECT_NEAR(lift.get<Body>()->velocity().y, 0.f, 1e-6f);
}

TEST(Body, AKinematicBodyGivenAVelocityMovesItsObject) {
    PhysicsFixture w;
    SceneObject& car = w.box("car", {0, 0}, {2, 1}, BodyType::Kinematic);
    // The other way round from the lift: the velocity is given and the transform follows. Angular
    // velocity is in degrees, so one second at 90 turns the object by 90.
    car.get<Body>()->setVelocity({3, 0});
    car.get<Body>()->setAngularVelocity(90);
    w.steps(50);
    EXPECT_NEAR(car.transform().position().x, 3.f, 1e-3f);
    EXPECT_NEAR(car.transform().rotation2D(), 90.f, 0.01f);
    EXPECT_NEAR(car.get<Body>()->velocity().x, 3.f, 1e-6f);
}

TEST(Body, TypeChangesFromKinematicToDynamicAtDeath) {
    PhysicsFixture w;
    SceneObject& part = w.box("Body", {0, 5}, {0.5f, 1}, BodyType::Kinematic);
    w.seconds(0.5);
    EXPECT_NEAR(part.transform().position().y, 5.f, 1e-6f);
    Body* b = part.get<Body>();
    // The type changes on the living body. Half a second of fall then takes it from 5 to about
    // 3.8, where a kinematic one had stayed put.
    b->setType(BodyType::Dynamic);
    b->setMass(2);
    w.seconds(0.5);
    EXPECT_LT(part.transform().position().y, 4.f);
    EXPECT_FLOAT_EQ(b->mass(), 2.f);
}

TEST(Body, DeactivatingTheObjectTakesItOutAndBringsItBack) {
    PhysicsFixture w;
    w.wall("ground", {0, -0.5f}, {20, 1});
    SceneObject& o = w.box("crate", {0, 3});
    w.seconds(0.2);
    o.setActive(false);
    // Taken out at once, with no step in between, and the query below must not find its collider
    // either.
    EXPECT_FALSE(o.get<Body>()->inWorld());
    EXPECT_TRUE(w.physics->overlapPoint(o.transform().position2D()).empty());
    float y = o.transform().position().y;
    w.seconds(0.5);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    o.setActive(true);
    EXPECT_TRUE(o.get<Body>()->inWorld());
    // Exactly one hit: coming back must not leave a second copy of the collider in the world.
    EXPECT_EQ(w.physics->overlapPoint(o.transform().position2D()).size(), 1u);
    w.seconds(2);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.05f);  // landed on the ground
}

TEST(Body, NotSimulatedStaysAndTouchesNothing) {
    PhysicsFixture w;
    SceneObject& o = w.box("crate", {0, 3});
    o.get<Body>()->setSimulated(false);
    w.seconds(0.5);
    // Gravity is still on, so only the switch keeps it at 3.
    EXPECT_FLOAT_EQ(o.transform().position().y, 3.f);
    EXPECT_TRUE(w.physics->overlapPoint({0, 3}).empty());
    o.get<Body>()->setSimulated(true);
    w.seconds(0.5);
    EXPECT_LT(o.transform().position().y, 2.f);
}

TEST(Body, ChildCollidersJoinTheParentBodyAndRemovingItLeavesThemStatic) {
    PhysicsFixture w;
    SceneObject& root = w.object("enemy", {0, 5});
    Body& body = root.add<Body>();
    SceneObject& logic = w.object("logic", {1, 5}, &root);
    BoxCollider& reach = logic.add<BoxCollider>(Vec2{0.5f, 0.5f});
    // The collider sits on the child and finds the body on the parent as soon as it is added.
    EXPECT_EQ(reach.attachedBody(), &body);
    w.seconds(0.5);
    EXPECT_LT(logic.transform().position().y, 4.f);  // falls with its body
    float y = logic.transform().position().y;
    w.scene().destroy(&body);
    // The destroyed body is gone after this frame, so what is left of it is checked only from here
    // on.
    w.frame();
    EXPECT_EQ(reach.attachedBody(), nullptr);
    EXPECT_TRUE(reach.inWorld());
    w.seconds(0.5);
    // y was read before the frame that removed the body, in which it could still fall a little;
    // hence the wide tolerance. Half a second more of falling would go far beyond it.
    EXPECT_NEAR(logic.transform().position().y, y, 0.2f);  // stopped
    EXPECT_EQ(w.physics->overlapPoint(logic.transform().position2D()).size(), 1u);
}

TEST(Body, CollidersWaitingForASwitchedOffBodyMoveOnWhenItIsRemoved) {
    PhysicsFixture w;
    SceneObject& root = w.object("enemy", {0, 5});
    Body& body = root.add<Body>();
    BoxCollider& box = w.object("logic", {0, 5}, &root).add<BoxCollider>(Vec2{1, 1});
    body.setEnabled(false);  // its colliders wait for it
    // Waiting means out of the world but still attached, so enabling the body again can bring the
    // collider back.
    EXPECT_FALSE(box.inWorld());
    EXPECT_EQ(box.attachedBody(), &body);
    body.setEnabled(true);
    EXPECT_TRUE(box.inWorld());
    // Switched off a second time so that the collider is waiting at the moment its body goes; it
    // must not wait for good.
    body.setEnabled(false);
    w.scene().destroy(&body);
    w.frame();
    EXPECT_TRUE(box.inWorld());
    EXPECT_EQ(box.attachedBody(), nullptr);  // fixed in the world now
}
