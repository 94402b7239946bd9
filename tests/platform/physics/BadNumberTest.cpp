/*
 * Feeds NaN, infinities and absurd magnitudes into the physics through its setters, transforms and
 * queries, and checks that each is refused with one log line while the world goes on with its last
 * good values. World builds a settled scene, and a Case names a way in, the wording of its line, a
 * function that feeds the bad number and one that checks what was kept. The parameterised test
 * runs each Case with three bad numbers, every time in a new World. The plain tests after it cover
 * finite but unusable values, the repeat of a line after a while, and a body created at a bad
 * place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsTestSupport.h"
#include "platform/engine/Log.h"

using namespace pb;
using pbtest::PhysicsFixture;

namespace {

// Neither value equals a finite number, and NaN does not even equal itself, so the checks use
// isfinite or compare with the known good value.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A small world with one of everything that takes numbers.
struct World {
    // Members are initialised in the order they are declared, so the fixture must come first, the
    // crate before the part that is its child, and the arm before its hinge.
    PhysicsFixture w;
    SceneObject& crate;  // dynamic box, resting on the ground
    SceneObject& ball;   // dynamic circle
    SceneObject& mover;  // kinematic, moved by its transform
    SceneObject& post;   // static body
    SceneObject& wall;   // a collider without a body
    SceneObject& part;   // a collider on a child of the crate
    SceneObject& arm;    // dynamic, hinged to the crate
    Hinge& hinge;

    World()
        : crate(w.box("crate", {0, 0.5f})),
          ball(w.object("ball", {3, 0.5f})),
          mover(w.box("mover", {-3, 0.5f}, {1, 1}, BodyType::Kinematic)),
          post(w.box("post", {6, 1}, {0.5f, 2}, BodyType::Static)),
          wall(w.wall("wall", {-6, 1}, {0.5f, 2})),
          part(w.object("part", {0, 1.2f}, &crate)),
          arm(w.box("arm", {1, 0.5f}, {1, 0.2f})),
          hinge(arm.add<Hinge>()) {
        // The ground is 1 high and centred at -0.5, so its top lies at y 0 and the crate, 1 high
        // and centred at 0.5, starts out resting on it.
        w.wall("ground", {0, -0.5f}, {40, 1});
        ball.add<Body>();
        ball.add<CircleCollider>(0.4f);
        part.add<BoxCollider>(Vec2{0.2f, 0.2f});
        hinge.setConnectedBody(crate.get<Body>());
        // The hinge cases later expect exactly this anchor and the upper limit of 30 to survive.
        hinge.setAnchor({-0.5f, 0});
        hinge.setLimits(-30, 30);
        hinge.setUseLimits(true);
        // Lets everything settle before a test feeds its first bad number.
        w.seconds(0.5);
    }
    // Dereferences without a check, so it is only for objects that have a Body of their own; the
    // wall and the part have just a collider.
    Body& body(SceneObject& o) { return *o.get<Body>(); }
};

const char* const kKept = "the last good value is kept";

// The texts must match the log word for word, since refused() joins them into the full line that
// the test looks for.
struct Case {
    const char* name;
    // The line, said once whatever the number and however often it comes.
    const char* what;
    // An empty name makes refused() leave out the " of '...'" part.
    const char* object;  // "" for the world itself
    const char* instead;
    // Called before each of the 60 frames, so it must bear being repeated on the same World.
    std::function<void(World&, float)> feed;  // given the bad number every frame
    // Called once, after the last frame. Cases with nothing to keep, such as forces, return true
    // and lean on the checks in the test body.
    std::function<bool(World&)> kept;         // the last good value, still there
};

// For the Mass case this gives "Physics refused the mass of 'crate': not a finite number; the last
// good value is kept"; for WorldGravity the object is empty and the line starts "Physics refused
// the world gravity: ".
std::string refused(const Case& c, const char* reason) {
    std::string s = std::string("Physics refused ") + c.what;
    if (*c.object) s += std::string(" of '") + c.object + "'";
    return s + ": " + reason + "; " + c.instead;
}

// Test names in failure messages, rather than the bytes of the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

// Only carries the Case parameter. The plain TESTs of the same name do not use this class; they
// derive from testing::Test.
class BadNumber : public ::testing::TestWithParam<Case> {};

TEST_P(BadNumber, IsRefusedWithOneLineAndTheLastGoodValueStays) {
    const Case& c = GetParam();
    for (float bad : {kNaN, kInf, -kInf}) {
        // A new World for each number, because a line already said in one world is held back there
        // and would not be counted again.
        World s;
        // Created after the World, so that only lines from the feeding are counted.
        LogCapture log;
        for (int i = 0; i < 60; ++i) {
            c.feed(s, bad);
            s.w.frame();
        }
        // The prefix count rules out a second refusal with other wording, and the exact count
        // below pins the full text of the one that came.
        EXPECT_EQ(log.countPrefix("Physics refused"), 1) << bad;
        EXPECT_EQ(log.count(refused(c, "not a finite number")), 1) << bad;
        for (const auto& l : log.lines())
            EXPECT_EQ(l.level, Log::Level::Error) << l.text;
        EXPECT_TRUE(c.kept(s)) << bad;
        // Everything simulated is still where numbers can say.
        for (SceneObject* o : {&s.crate, &s.ball, &s.mover, &s.arm}) {
            EXPECT_TRUE(finite(s.body(*o).position())) << o->name;
            EXPECT_TRUE(finite(s.body(*o).velocity())) << o->name;
        }
        // A joint that was dropped on account of a bad number would show here, in every case and
        // not just those that feed the hinge.
        EXPECT_TRUE(s.hinge.jointed());
    }
}

// The expected values come from World or from the defaults: mass and gravity scale 1, damping 0,
// friction and bounciness below zero. A changed default has to be changed here too.
INSTANTIATE_TEST_SUITE_P(
    Paths, BadNumber,
    ::testing::Values(
        Case{"Velocity", "the velocity", "crate", kKept,
             [](World& s, float v) {
                 // Only x is bad. The crate goes on being simulated, so the check asks for a
                 // finite velocity and not for a certain one.
                 s.body(s.crate).setVelocity({v, 1});
             },
             [](World& s) { return finite(s.body(s.crate).velocity()); }},
        Case{"AngularVelocity", "the angular velocity", "ball", kKept,
             [](World& s, float v) { s.body(s.ball).setAngularVelocity(v); },
             [](World& s) { return std::isfinite(s.body(s.ball).angularVelocity()); }},
        Case{"Force", "a force", "crate", "it is not applied",
             [](World& s, float v) {
                 s.body(s.crate).addForce({1, v});
             },
             [](World&) { return true; }},
        Case{"Impulse", "a force", "crate", "it is not applied",
             [](World& s, float v) {
                 s.body(s.crate).addForce({v, 0}, ForceMode::Impulse);
             },
             [](World&) { return true; }},
        Case{"ForceAtANonFinitePoint", "a force", "crate", "it is not applied",
             [](World& s, float v) {
                 // The force itself is good and only the point is bad, yet the whole call is
                 // refused and named "a force" like the others.
                 s.body(s.crate).addForceAtPosition({1, 0}, {0, v});
             },
             [](World&) { return true; }},
        Case{"Torque", "a torque", "ball", "it is not applied",
             [](World& s, float v) { s.body(s.ball).addTorque(v); }, [](World&) { return true; }},
        Case{"Mass", "the mass", "crate", kKept,
             [](World& s, float v) { s.body(s.crate).setMass(v); },
             [](World& s) { return s.body(s.crate).mass() == 1; }},
        Case{"GravityScale", "the gravity scale", "crate", kKept,
             [](World& s, float v) { s.body(s.crate).setGravityScale(v); },
             [](World& s) { return s.body(s.crate).gravityScale() == 1; }},
        Case{"Damping", "the damping", "crate", kKept,
             [](World& s, float v) { s.body(s.crate).setLinearDamping(v); },
             [](World& s) { return s.body(s.crate).linearDamping() == 0; }},
        Case{"Friction", "the friction", "crate", kKept,
             [](World& s, float v) { s.crate.get<Collider>()->setFriction(v); },
             [](World& s) { return s.crate.get<Collider>()->friction() < 0; }},
        Case{"Bounciness", "the bounciness", "crate", kKept,
             [](World& s, float v) { s.crate.get<Collider>()->setBounciness(v); },
             [](World& s) { return s.crate.get<Collider>()->bounciness() < 0; }},
        Case{"BoxSize", "the box size", "crate", kKept,
             [](World& s, float v) {
                 // One bad side refuses the pair: the width of 1 is good, but the size must stay 1
                 // by 1 as a whole.
                 s.crate.get<BoxCollider>()->setSize({1, v});
             },
             [](World& s) {
                 return s.crate.get<BoxCollider>()->size() == Vec2{1, 1};
             }},
        Case{"CircleRadius", "the circle radius", "ball", kKept,
             [](World& s, float v) { s.ball.get<CircleCollider>()->setRadius(v); },
             [](World& s) { return s.ball.get<CircleCollider>()->radius() == 0.4f; }},
        Case{"ColliderOffset", "the collider offset", "crate", kKept,
             [](World& s, float v) {
                 s.crate.get<Collider>()->setOffset({v, 0});
             },
             [](World& s) { return s.crate.get<Collider>()->offset() == Vec2{}; }},
        Case{"KinematicTransform", "the pose from the transform", "mover",
             "the body stays where it was",
             [](World& s, float v) {
                 s.mover.transform().setPosition({v, 0.5f, 0});
             },
             [](World& s) {
                 // An exact comparison works because nothing else moves a kinematic body: it must
                 // still be where World put it.
                 return s.body(s.mover).position() == Vec2{-3, 0.5f};
             }},
        Case{"StaticTransform", "the pose from the transform", "post",
             "the body stays where it was",
             [](World& s, float v) {
                 // Here the position stays good and only the angle is bad; the pose counts as one
                 // value and is refused whole.
                 s.post.transform().setLocalEuler({0, 0, v});
             },
             [](World& s) {
                 return s.body(s.post).position() == Vec2{6, 1};
             }},
        Case{"DynamicMovedByCode", "the pose from the transform", "ball",
             "the body stays where it was",
             [](World& s, float v) {
                 // The check reads the transform and not the body: a dynamic body writes its pose
                 // back, so the bad y must be gone from the object after the frame.
                 s.ball.transform().setPosition({3, v, 0});
             },
             [](World& s) { return finite(s.ball.transform().position2D()); }},
        Case{"BodilessCollider", "the pose from the transform", "wall",
             "the body stays where it was",
             [](World& s, float v) {
                 s.wall.transform().setPosition({v, 1, 0});
             },
             [](World& s) {
                 // There is no body to ask for a position, so a query at the wall's centre shows
                 // that the collider is still in place.
                 return !s.w.physics->overlapPoint({-6, 1}).empty();  // still there
             }},
        Case{"ChildColliderScale", "the collider shape from the transform", "part",
             "the shape stays as it was",
             [](World& s, float v) {
                 s.part.transform().setLocalScale({v, 1, 1});
             },
             [](World& s) { return s.part.get<Collider>()->inWorld(); }},
        Case{"HingeAnchor", "the hinge anchor", "arm", "the joint waits for a good one",
             [](World& s, float v) {
                 s.hinge.setAnchor({v, 0});
             },
             [](World& s) {
                 return s.hinge.anchor() == Vec2{-0.5f, 0};
             }},
        Case{"HingeLimits", "the hinge limits", "arm", "the last good values are kept",
             [](World& s, float v) { s.hinge.setLimits(-10, v); },
             [](World& s) { return s.hinge.upperAngle() == 30; }},
        Case{"HingeMotor", "the hinge motor", "arm", "the last good values are kept",
             [](World& s, float v) { s.hinge.setMotor(v, 1); },
             [](World& s) { return s.hinge.motorSpeed() == 0; }},
        Case{"WorldGravity", "the world gravity", "", kKept,
             [](World& s, float v) {
                 s.w.physics->setGravity({0, v});
             },
             [](World& s) {
                 return s.w.physics->gravity() == Vec2{0, -9.81f};
             }},
        Case{"Query", "a query", "", "it finds nothing",
             [](World& s, float v) {
                 // These checks run in each of the 60 frames, unlike the one after the feeding.
                 // Both queries are refused under the same name, so 120 calls still make one line.
                 EXPECT_TRUE(s.w.physics->overlapCircle({v, 0}, 1).empty());
                 EXPECT_TRUE(s.w.physics->raycastAll({0, 5}, {0, v}).empty());
             },
             [](World& s) {
                 // The same ray with a good direction runs down from y 5 onto the crate, so good
                 // queries still find things after the bad ones.
                 return !s.w.physics->raycastAll({0, 5}, {0, -1}).empty();
             }}),
    [](const auto& tp) { return std::string(tp.param.name); });

// All numbers here are finite, so only a range check can catch them; the reason in the line is
// then "out of range".
TEST(BadNumber, AbsurdSizesAndMagnitudesAreRefusedToo) {
    struct Absurd {
        std::function<void(World&)> feed;
        const char* line;
    };
    const Absurd cases[] = {
        {[](World& s) {
             s.crate.get<BoxCollider>()->setSize({0, 1});
         },
         "Physics refused the box size of 'crate': out of range; the last good value is kept"},
        {[](World& s) {
             s.crate.get<BoxCollider>()->setSize({-1, 1});
         },
         "Physics refused the box size of 'crate': out of range; the last good value is kept"},
        {[](World& s) {
             // A side of two million is an ordinary float but too large for a box, so sizes are
             // bounded above as well as below.
             s.crate.get<BoxCollider>()->setSize({2e6f, 1});
         },
         "Physics refused the box size of 'crate': out of range; the last good value is kept"},
        {[](World& s) { s.ball.get<CircleCollider>()->setRadius(0); },
         "Physics refused the circle radius of 'ball': out of range; the last good value is kept"},
        {[](World& s) { s.body(s.crate).setMass(-1); },
         "Physics refused the mass of 'crate': out of range; the last good value is kept"},
        {[](World& s) {
             // 1e30 lies well below the largest float, about 3.4e38, so isfinite alone would let
             // it pass.
             s.body(s.crate).setVelocity({1e30f, 0});
         },
         "Physics refused the velocity of 'crate': out of range; the last good value is kept"},
        {[](World& s) {
             s.body(s.crate).addForce({0, 1e30f});
         },
         "Physics refused a force of 'crate': out of range; it is not applied"},
        {[](World& s) {
             s.mover.transform().setPosition({1e30f, 0, 0});
         },
         "Physics refused the pose from the transform of 'mover': out of range; the body stays "
         "where it was"},
        {[](World& s) {
             // Neither number is out of bounds by itself: the part's box is 0.2 wide, and a scale
             // of 1e7 makes that 2e6, the width refused for the crate above.
             s.part.transform().setLocalScale({1e7f, 1, 1});
         },
         "Physics refused the collider shape from the transform of 'part': out of range; the "
         "shape stays as it was"},
    };
    for (const Absurd& c : cases) {
        World s;
        LogCapture log;
        for (int i = 0; i < 30; ++i) {
            c.feed(s);
            s.w.frame();
        }
        EXPECT_EQ(log.countPrefix("Physics refused"), 1) << c.line;
        EXPECT_EQ(log.count(c.line), 1) << c.line;
    }
}

TEST(BadNumber, TheLineComesAgainAfterAQuietSpellWithHowManyWentUnsaid) {
    World s;
    LogCapture log;
    // The 60 frames of the parameterised test give one line and these 660 give two, so the line
    // comes again somewhere in between although the bad number never stops.
    for (int i = 0; i < 11 * 60; ++i) {
        s.body(s.crate).setVelocity({kNaN, 0});
        s.w.frame();
    }
    // Must hold before going on, since the next line takes the last entry to be the repeated one.
    ASSERT_EQ(log.countPrefix("Physics refused the velocity of 'crate'"), 2);
    const std::string& again = log.lines().back().text;
    // The number between the two pieces of text is left open, so the test does not depend on the
    // exact frame in which the line returned.
    EXPECT_NE(again.find("; the last good value is kept (and "), std::string::npos) << again;
    EXPECT_NE(again.find(" more since the last such line)"), std::string::npos) << again;
    // A new engine's world starts with nothing said.
    World fresh;
    // The first world is still alive and holding its line back, so the memory of what was said
    // belongs to each world. No frame is run either: the setter itself writes the line.
    fresh.body(fresh.crate).setVelocity({kNaN, 0});
    EXPECT_EQ(log.countPrefix("Physics refused the velocity of 'crate'"), 3);
}

TEST(BadNumber, ABodyMadeAtANonFinitePlaceStartsAtTheOriginAndFollowsOnceGood) {
    PhysicsFixture w;
    LogCapture log;
    // The object may hold a NaN place; the refusal comes once a body has to be made from it.
    SceneObject& o = w.object("lost", {kNaN, 0});
    o.add<Body>(BodyType::Kinematic);
    o.add<BoxCollider>();
    // Exactly one line, though both a body and a collider were added at the bad place.
    EXPECT_EQ(log.count("Physics refused the pose from the transform of 'lost': not a finite "
                        "number; the body stays where it was"),
              1);
    // The good y of 0 is no help to the bad x: the whole pose falls back to the origin.
    EXPECT_EQ(o.get<Body>()->position(), (Vec2{0, 0}));
    w.steps(3);
    // The body had no good pose to return to, so following this one shows that the early refusal
    // did not cut it off from its transform.
    o.transform().setPosition({2, 3, 0});
    w.steps(2);
    EXPECT_NEAR(o.get<Body>()->position().x, 2, 1e-4f);
    EXPECT_NEAR(o.get<Body>()->position().y, 3, 1e-4f);
    // The collider must have come along and not stayed behind at the origin.
    EXPECT_TRUE(o.get<Collider>()->overlapPoint({2, 3}));
}
