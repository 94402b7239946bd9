/*
 * Plays short clips in fixed steps and checks what they leave behind: the events raised, the pose
 * of the object and its children, and whether the player still counts as playing. Each test builds
 * a clip, hands it to a player or an animator on the world's object, runs the game for some
 * seconds and then reads the components. A listener on the same object records events with the
 * game time, so both their order and their lateness can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/AnimationEventListener.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using pb::AnimationClip;
using pb::ClipPlayer;
using P = AnimationClip::Property;

// Writes down every event its object raises, with the game time.
class EventLog : public pb::Component, public pb::AnimationEventListener {
  public:
    // An event with an argument is written as "Step(left)", one without as just "Start".
    void onAnimationEvent(std::string_view name, std::string_view argument) override {
        std::string line(name);
        if (!argument.empty()) line += "(" + std::string(argument) + ")";
        seen.push_back(line);
        times.push_back(static_cast<float>(engine().clock().time()));
    }
    // Grows together with the times below, so an index means the same event in both.
    std::vector<std::string> seen;
    std::vector<float> times;
};

// The base is constructed before the member, so the engine and its scene exist by the time the
// object is created.
struct ClipWorld : pbtest::RenderWorld {
    ClipWorld() : object(engine.scene().create("Thing")) {}
    // Turns seconds into whole frames at 60 a second. Adding 0.5 rounds to the nearest, so a
    // product that falls just short of a whole number does not lose a frame: 1.1 seconds is 66
    // frames.
    void run(double seconds) {
        pb::Loop::runFixed(engine, static_cast<uint64_t>(seconds * 60 + 0.5));
    }
    pb::SceneObject& object;
};

TEST(ClipEvents, RaisedOnTheObjectAtTheirTimesInEveryLoop) {
    ClipWorld w;
    auto& log = w.object.add<EventLog>();
    auto clip = std::make_shared<AnimationClip>("walk", 0.5f, true);
    clip->event(0, "Start").event(0.25f, "Step", "left").event(0.4f, "Step", "right");
    auto& player = w.object.add<ClipPlayer>();
    std::vector<std::string> viaCallback;
    // The callback gets the same events as the listener, not instead of it.
    player.onEvent = [&](const AnimationClip::Event& e) { viaCallback.push_back(e.name); };
    player.addClip(clip);
    player.play("walk");

    w.run(1.1);  // two loops and a bit
    // Loops begin at 0, 0.5 and 1.0, and the run ends before the third reaches its first step: 3 +
    // 3 + 1 = 7 events. The event at time 0 comes again with every loop.
    const std::vector<std::string> expected = {"Start",      "Step(left)",  "Step(right)", "Start",
                                               "Step(left)", "Step(right)", "Start"};
    EXPECT_EQ(log.seen, expected);
    EXPECT_EQ(viaCallback.size(), expected.size());
    // Stops the test here on a mismatch, because the loop below indexes the times by the expected
    // count.
    ASSERT_EQ(log.times.size(), expected.size());
    // Each comes in the first frame at or after its time.
    const float due[] = {0, 0.25f, 0.4f, 0.5f, 0.75f, 0.9f, 1.0f};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_GE(log.times[i] + 1e-4f, due[i]) << i;
        EXPECT_LT(log.times[i], due[i] + 1.f / 60 + 1e-4f) << i;
    }
}

TEST(ClipEvents, AnimatorStatesRaiseTheirClipsEvents) {
    ClipWorld w;
    auto& log = w.object.add<EventLog>();
    auto attack = std::make_shared<AnimationClip>("attack", 0.6f, false);
    attack->event(0.3f, "Throw");
    auto c = std::make_shared<pb::AnimatorController>();
    c->trigger("Attack");
    // A state without a clip is allowed and raises nothing while the animator rests in it.
    c->state("Idle", nullptr);
    c->state("Attack", attack);
    c->fromAnyState("Attack").whenTrigger("Attack");
    auto& a = w.object.add<pb::Animator>(c);
    w.run(0.5);
    EXPECT_TRUE(log.seen.empty());
    a.setTrigger("Attack");
    // Runs well past the 0.6 second clip, so an event raised twice would show up as well.
    w.run(1);
    EXPECT_EQ(log.seen, std::vector<std::string>{"Throw"});
}

TEST(ClipPlayback, ANonLoopingClipStopsAtItsEndAndKeepsItsLastPose) {
    ClipWorld w;
    auto& sprite = w.object.add<pb::SpriteRenderer>("testart/red");
    auto fade = std::make_shared<AnimationClip>("fade", 0.5f);
    fade->curve("", P::Alpha, {{0, 1}, {0.5f, 0}});
    fade->curve("", P::PositionY, {{0, 0}, {0.5f, 2}});
    auto& player = w.object.add<ClipPlayer>();
    player.playAutomatically = false;
    player.addClip(fade);
    EXPECT_FLOAT_EQ(player.length("fade"), 0.5f);
    EXPECT_FALSE(player.isPlaying());

    ASSERT_TRUE(player.play("fade"));
    w.run(0.25);
    EXPECT_TRUE(player.isPlaying("fade"));
    // Half way through the fade alpha should be 0.5. One frame changes it by 2 / 60 = 0.033, so
    // the tolerance forgives being a single frame out.
    EXPECT_NEAR(sprite.color.a, 0.5f, 0.05f);
    w.run(0.5);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FLOAT_EQ(sprite.color.a, 0);
    EXPECT_FLOAT_EQ(w.object.transform().localPosition().y, 2);

    // Stopping part way must leave the pose where it was, neither jumping to the end nor going
    // back to the start.
    player.play("fade");
    w.run(0.1);
    player.stop();
    float stopped = sprite.color.a;
    w.run(0.3);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FLOAT_EQ(sprite.color.a, stopped);
}

TEST(ClipPlayback, TheDefaultClipPlaysWhenTheObjectBecomesActive) {
    ClipWorld w;
    // Made inactive before the player is added, so that nothing can start until the object is
    // switched on.
    w.object.setActive(false);
    auto& player = w.object.add<ClipPlayer>();
    player.addClip(std::make_shared<AnimationClip>("idle", 1.f, true));
    player.addClip(std::make_shared<AnimationClip>("other", 1.f, true));
    // The first clip added becomes the default, and adding another does not replace it.
    EXPECT_EQ(player.defaultClip(), "idle");
    EXPECT_FALSE(player.isPlaying());
    w.object.setActive(true);
    EXPECT_TRUE(player.isPlaying("idle"));

    pb::LogCapture log;
    EXPECT_FALSE(player.play("nothing"));
    EXPECT_TRUE(log.contains("Animation clip not found: nothing"));
    // A failed play reports false and leaves the running clip alone.
    EXPECT_TRUE(player.isPlaying("idle"));
}

TEST(ClipPlayback, AnimatesChildrenBySpriteSwapsActiveFlagsAndSteppedKeys) {
    ClipWorld w;
    pb::SceneObject& head = w.engine.scene().create("Head", &w.object);
    auto& face = head.add<pb::SpriteRenderer>("testart/red");
    pb::SceneObject& hat = w.engine.scene().create("Hat", &head);
    auto blink = std::make_shared<AnimationClip>("blink", 1.f, false);
    // Paths start from the player's own object, so its child is "Head" and the grandchild
    // "Head/Hat"; an empty path is the object itself.
    blink->sprites("Head", {{0, "testart/red"}, {0.5f, "testart/blue"}});
    blink->active("Head/Hat", {{0, true}, {0.3f, false}});
    blink->curve("Head", P::ScaleX, {{0, 1}, {1, 3}}, AnimationClip::Interpolation::Step);
    auto& player = w.object.add<ClipPlayer>();
    player.addClip(blink);
    player.play("blink");

    w.run(0.2);
    EXPECT_EQ(face.spriteName(), "testart/red");
    EXPECT_TRUE(hat.activeSelf());
    // Linear interpolation would already have given 1.4 here.
    EXPECT_FLOAT_EQ(head.transform().localScale().x, 1) << "stepped: no value between keys";
    w.run(0.4);
    EXPECT_EQ(face.spriteName(), "testart/blue");
    EXPECT_FALSE(hat.activeSelf());
    // 1.1 seconds in all, past the end of the clip, so the value of the last key must have been
    // applied.
    w.run(0.5);
    EXPECT_FLOAT_EQ(head.transform().localScale().x, 3);
}

TEST(ClipPlayback, FrozenGameStopsClipsUnlessTheyUseRealTime) {
    ClipWorld w;
    auto spin = std::make_shared<AnimationClip>("spin", 1.f, true);
    // 360 degrees a second: about 36 degrees before the freeze and 72 more after it for the clip
    // on real time. The sum stays below 180, so the angles can be compared without wrapping round.
    spin->curve("", P::RotationZ, {{0, 0}, {1, 360}});
    pb::SceneObject& menu = w.engine.scene().create("Menu");
    auto& game = w.object.add<ClipPlayer>();
    game.addClip(spin);
    auto& ui = menu.add<ClipPlayer>();
    // Both players share one clip, yet only one of them stops, so the playing position belongs to
    // the player.
    ui.addClip(spin);
    ui.useUnscaledTime = true;
    w.run(0.1);
    w.engine.clock().freeze();
    float gameAngle = w.object.transform().localEuler().z;
    float uiAngle = menu.transform().localEuler().z;
    EXPECT_GT(gameAngle, 20) << "both were turning before the freeze";
    w.run(0.2);
    EXPECT_FLOAT_EQ(w.object.transform().localEuler().z, gameAngle);
    EXPECT_GT(menu.transform().localEuler().z, uiAngle + 60);
}

}  // namespace
