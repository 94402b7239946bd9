/*
 * Checks how an animator moves between states and how it plays their clips onto scene objects. A
 * test builds a controller from parameters, states and transitions, adds an animator using it to
 * one object, runs whole frames at 60 per second, and then reads the current state and the
 * object's transform. Most clips hold x at a value of their own, so the position shows which state
 * really posed the object. The state added first is the one an animator starts in, so the order of
 * the state() calls matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RenderTestSupport.h"
#include "platform/render/Animator.h"

namespace {

using pb::AnimationClip;
using pb::Animator;
using pb::AnimatorController;
using P = AnimationClip::Property;

// A clip that holds the object's x at a value (one per state, so the pose
// tells which state ran).
std::shared_ptr<AnimationClip> holdX(const char* name, float x, float length = 1,
                                     bool loop = true) {
    // Two keys with the same value, at the start and at the end, keep x constant over the whole
    // clip, so a check doesn't depend on the exact time within it.
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    c->curve("", P::PositionX, {{0, x}, {length, x}});
    return c;
}

struct AnimatorWorld : pbtest::RenderWorld {
    // The engine belongs to the base class and is built first, so the scene already exists when
    // the object is created. The scene owns the object and this struct keeps only a reference.
    AnimatorWorld() : object(engine.scene().create("Thing")) {}
    Animator& add(std::shared_ptr<AnimatorController> c) { return object.add<Animator>(c); }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product that falls just below a whole
        // number doesn't lose one: 0.2 s gives 12 frames and 1.0 / 60 gives exactly one.
        pb::Loop::runFixed(engine, static_cast<uint64_t>(seconds * 60 + 0.5));
    }
    float x() const { return object.transform().localPosition().x; }
    pb::SceneObject& object;
};

TEST(AnimatorTransitions, TriggerFiresOnceAndIsConsumed) {
    AnimatorWorld w;
    auto c = std::make_shared<AnimatorController>();
    c->trigger("Jump");
    c->state("Idle", holdX("idle", 0));
    c->state("Jump", holdX("jump", 5, 0.5f, false));
    c->fromAnyState("Jump").whenTrigger("Jump");
    // Exit time is counted in clip lengths, not seconds: 1 means the end of the 0.5 s jump. The
    // 0.6 s run further down would be too short if it meant one second.
    c->transition("Jump", "Idle").afterExitTime(1);
    Animator& a = w.add(c);

    w.run(0.2);
    EXPECT_TRUE(a.isInState("Idle"));
    EXPECT_FLOAT_EQ(w.x(), 0);

    a.setTrigger("Jump");
    // A single frame has to be enough both to take the transition and to apply the new state's
    // pose.
    w.run(1.0 / 60);
    EXPECT_TRUE(a.isInState("Jump"));
    EXPECT_FLOAT_EQ(w.x(), 5);
    EXPECT_FALSE(a.getBool("Jump")) << "the transition used the trigger up";

    // After its length the jump leaves by exit time, and does not come back.
    w.run(0.6);
    EXPECT_TRUE(a.isInState("Idle"));
    // The any-state transition applies to Idle too, so a trigger that was still set would start
    // the jump again during this half second.
    w.run(0.5);
    EXPECT_TRUE(a.isInState("Idle"));
    EXPECT_FLOAT_EQ(w.x(), 0);
}

TEST(AnimatorTransitions, TriggerWaitsUntilATransitionUsesIt) {
    AnimatorWorld w;
    auto c = std::make_shared<AnimatorController>();
    c->trigger("Go").boolean("ready");
    c->state("A", holdX("a", 1));
    c->state("B", holdX("b", 2));
    // Both conditions must hold in the same frame. The trigger is set first and has to survive 30
    // frames in which "ready" is still false.
    c->transition("A", "B").whenTrigger("Go").when("ready", true);
    Animator& a = w.add(c);
    a.setTrigger("Go");
    w.run(0.5);
    EXPECT_TRUE(a.isInState("A"));
    EXPECT_TRUE(a.getBool("Go"));
    a.setBool("ready", true);
    w.run(1.0 / 60);
    EXPECT_TRUE(a.isInState("B"));
    EXPECT_FLOAT_EQ(w.x(), 2);
}

// One row of the table: "condition" puts conditions on the Stand to Other transition, "set"
// changes parameters once the animator is running, and "moves" says whether the transition must
// then fire.
struct ConditionCase {
    const char* name;
    std::function<void(AnimatorController::Transition&)> condition;
    std::function<void(Animator&)> set;
    bool moves;
};
// GoogleTest finds this by argument lookup and uses it to describe a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.name;
}
class AnimatorConditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, TransitionFiresExactlyWhenItsConditionHolds) {
    const ConditionCase& k = GetParam();
    AnimatorWorld w;
    auto c = std::make_shared<AnimatorController>();
    // The defaults are picked so that no row's condition holds at the start: walking is false, 0.5
    // is neither above 1 nor below 0.1, and 2 neither equals 5 nor differs from 2.
    c->boolean("walking").floating("speed", 0.5f).integer("hits", 2);
    c->state("Stand", holdX("stand", 0));
    c->state("Other", holdX("other", 3));
    k.condition(c->transition("Stand", "Other"));
    Animator& a = w.add(c);
    w.run(0.1);
    // If the defaults already moved the animator, the later check could pass without set() having
    // done anything, so the test stops here.
    ASSERT_TRUE(a.isInState("Stand")) << "defaults alone must not move it";
    k.set(a);
    w.run(0.1);
    EXPECT_EQ(a.isInState("Other"), k.moves);
}

// The row with speed exactly 1.0 fixes that whenGreater excludes equality, and the last row meets
// one of its two conditions, which must not be enough. The tests are named by index because
// GoogleTest allows no spaces in a test name, and the rows' own names have them.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditions,
    testing::Values(ConditionCase{"bool true", [](auto& tr) { tr.when("walking", true); },
                                  [](Animator& a) { a.setBool("walking", true); }, true},
                    ConditionCase{"bool stays false", [](auto& tr) { tr.when("walking", true); },
                                  [](Animator& a) { a.setBool("walking", false); }, false},
                    ConditionCase{"float above", [](auto& tr) { tr.whenGreater("speed", 1); },
                                  [](Animator& a) { a.setFloat("speed", 1.5f); }, true},
                    ConditionCase{"float not above", [](auto& tr) { tr.whenGreater("speed", 1); },
                                  [](Animator& a) { a.setFloat("speed", 1.0f); }, false},
                    ConditionCase{"float below", [](auto& tr) { tr.whenLess("speed", 0.1f); },
                                  [](Animator& a) { a.setFloat("speed", 0); }, true},
                    ConditionCase{"int equals", [](auto& tr) { tr.whenEquals("hits", 5); },
                                  [](Animator& a) { a.setInteger("hits", 5); }, true},
                    ConditionCase{"int differs", [](auto& tr) { tr.whenNotEqual("hits", 2); },
                                  [](Animator& a) { a.setInteger("hits", 3); }, true},
                    ConditionCase{
                        "all conditions needed",
                        [](auto& tr) { tr.when("walking", true).whenGreater("speed", 1); },
                        [](Animator& a) { a.setBool("walking", true); }, false}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(AnimatorTransitions, BoolMovesBackAndForth) {
    AnimatorWorld w;
    auto c = std::make_shared<AnimatorController>();
    c->boolean("walking");
    c->state("Idle", holdX("idle", 0));
    c->state("Walk", holdX("walk", 1));
    c->transition("Idle", "Walk").when("walking", true);
    c->transition("Walk", "Idle").when("walking", false);
    Animator& a = w.add(c);
    // The third round takes the first transition again, so a transition that worked only once
    // would be caught.
    for (bool walking : {true, false, true}) {
        a.setBool("walking", walking);
        w.run(0.1);
        EXPECT_EQ(a.currentState(), walking ? "Walk" : "Idle");
        EXPECT_FLOAT_EQ(w.x(), walking ? 1 : 0);
    }
}

TEST(AnimatorTransitions, ExitTimeOfALoopingStateWaitsForThatPointOfALoop) {
    AnimatorWorld w;
    auto c = std::make_shared<AnimatorController>();
    c->boolean("stop");
    c->state("Loop", holdX("loop", 0, 1.0f, true));
    c->state("End", holdX("end", 1));
    // In a 1 s loop the exit point comes round at 0.5 s, 1.5 s and so on. The bool set at 0.7 s
    // has missed the first, so the state must last until the second, even though the loop wraps at
    // 1 s in between.
    c->transition("Loop", "End").when("stop", true).afterExitTime(0.5f);
    Animator& a = w.add(c);
    w.run(0.7);  // past the first exit point
    a.setBool("stop", true);
    w.run(0.5);  // 1.2 s: not yet at 1.5
    EXPECT_TRUE(a.isInState("Loop"));
    w.run(0.35);  // 1.55 s
    EXPECT_TRUE(a.isInState("End"));
}

TEST(AnimatorTransitions, AnyStateRestartsItsTargetOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        AnimatorWorld w;
        auto c = std::make_shared<AnimatorController>();
        c->trigger("Hit");
        c->state("Idle", holdX("idle", 0));
        // At 2 s the clip is long enough that it's only about a quarter through after the first
        // half second, which leaves room to tell a restart from normal progress.
        c->state("Hurt", holdX("hurt", 1, 2.f, false));
        c->fromAnyState("Hurt").whenTrigger("Hit").canTransitionToSelf(toSelf);
        Animator& a = w.add(c);
        a.setTrigger("Hit");
        w.run(0.5);
        ASSERT_TRUE(a.isInState("Hurt"));
        float before = a.normalizedTime();
        a.setTrigger("Hit");
        w.run(1.0 / 60);
        // A restart followed by one frame gives roughly (1/60) / 2 = 0.008, well under 0.05.
        // Without a restart the time simply goes on from "before".
        if (toSelf)
            EXPECT_LT(a.normalizedTime(), 0.05f);
        else
            EXPECT_GT(a.normalizedTime(), before);
    }
}

TEST(AnimatorPlayback, SpeedZeroHoldsThePoseAndDisablingPauses) {
    AnimatorWorld w;
    auto spin = std::make_shared<AnimationClip>("spin", 1.f, true);
    // One turn per second is 6 degrees a frame, so the tolerance of 7 used below allows for being
    // one frame off.
    spin->curve("", P::RotationZ, {{0, 0}, {1, 360}});
    auto c = std::make_shared<AnimatorController>();
    c->state("Spin", spin);
    Animator& a = w.add(c);
    auto angle = [&] { return w.object.transform().localEuler().z; };

    w.run(0.25);
    float held = angle();
    EXPECT_NEAR(held, 90, 7);
    a.speed = 0;
    // Code moving the object is overridden by the held pose.
    w.object.transform().setLocalEuler({0, 0, 10});
    w.run(1);
    EXPECT_FLOAT_EQ(angle(), held);
    float t = a.normalizedTime();
    a.speed = 2;
    // 0.125 s is 7.5 frames and rounds up to 8. At double speed that turns 8 * 12 = 96 degrees,
    // still within 7 of the expected 90.
    w.run(0.125);
    EXPECT_NEAR(angle(), held + 90, 7);
    EXPECT_GT(a.normalizedTime(), t);

    a.setEnabled(false);
    float paused = angle();
    w.run(0.5);
    EXPECT_FLOAT_EQ(angle(), paused);
    a.setEnabled(true);
    // Six frames at double speed turn about 72 degrees, so the angle can't have come round to the
    // paused one.
    w.run(0.1);
    EXPECT_NE(angle(), paused);
}

TEST(AnimatorPlayback, PlayStartsAStateFromItsStart) {
    AnimatorWorld w;
    auto slide = std::make_shared<AnimationClip>("slide", 1.f, false);
    slide->curve("", P::PositionX, {{0, 0}, {1, 10}});
    auto c = std::make_shared<AnimatorController>();
    c->state("Idle", holdX("idle", -1));
    c->state("Slide", slide);
    Animator& a = w.add(c);
    w.run(0.5);
    a.play("Slide");
    w.run(0.5);
    EXPECT_NEAR(w.x(), 5, 0.3f);
    // Playing the state that is already running must restart it: x drops from about 5 to one
    // frame's travel, 10 / 60.
    a.play("Slide");
    w.run(1.0 / 60);
    EXPECT_NEAR(w.x(), 10.f / 60, 0.05f);
    // The second argument is the starting point in the clip: 0.9 puts x at 9, and one frame adds
    // 10 / 60.
    a.play("Slide", 0.9f);
    w.run(1.0 / 60);
    EXPECT_NEAR(w.x(), 9 + 10.f / 60, 0.05f);
}

TEST(AnimatorPlayback, ReplacingTheControllerStartsTheNewOneAfresh) {
    pb::LogCapture log;
    AnimatorWorld w;
    auto first = std::make_shared<AnimatorController>();
    first->boolean("angry", false);
    first->state("Calm", holdX("calm", 0));
    first->state("Angry", holdX("angry", 1));
    first->transition("Calm", "Angry").when("angry", true);
    auto second = std::make_shared<AnimatorController>();
    second->boolean("running", true);
    second->state("Run", holdX("run", 7));

    Animator& a = w.add(first);
    a.setBool("angry", true);
    w.run(0.2);
    EXPECT_TRUE(a.isInState("Angry"));

    a.setController(second);
    w.run(1.0 / 60);
    EXPECT_TRUE(a.isInState("Run"));
    EXPECT_FLOAT_EQ(w.x(), 7);
    EXPECT_TRUE(a.getBool("running")) << "the new controller's defaults";
    EXPECT_FALSE(a.hasParameter("angry"));
    // The old parameter went with its controller, so setting it now is reported in the log.
    a.setBool("angry", true);
    EXPECT_TRUE(log.contains("Animator parameter not found: angry"));

    // "angry" was true when this controller was replaced. Had that value been kept, this one frame
    // would be enough to move from Calm to Angry.
    a.setController(first);
    w.run(1.0 / 60);
    EXPECT_TRUE(a.isInState("Calm")) << "back to the first one's default state and values";
}

TEST(AnimatorPlayback, BindsChildrenMadeAfterTheAnimator) {
    AnimatorWorld w;
    auto wave = std::make_shared<AnimationClip>("wave", 1.f, true);
    // The path names children by their object names, starting below the animator's own object.
    // Neither child exists yet when the animator is added, so the path has to be resolved later
    // than that.
    wave->curve("Body/Arm", P::RotationZ, {{0, 45}, {1, 45}});
    auto c = std::make_shared<AnimatorController>();
    c->state("Wave", wave);
    w.add(c);
    // As a template would: the animator first, the parts after it.
    pb::SceneObject& body = w.engine.scene().create("Body", &w.object);
    pb::SceneObject& arm = w.engine.scene().create("Arm", &body);
    w.run(0.1);
    EXPECT_FLOAT_EQ(arm.transform().localEuler().z, 45);
}

}  // namespace
