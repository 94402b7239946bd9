#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/engine/SceneObject.h"

using namespace pb;
using pbtest::Journal;
using pbtest::Recorder;

namespace {

// Spawns a recorder object from onFrame once, to see when a mid-frame spawn
// gets its first hooks.
class Spawner : public Component {
  public:
    Spawner(Journal& j) : j_(j) {}
    void onFrame() override {
        if (done) return;
        done = true;
        SceneObject& o = scene().create("late");
        late = &o.add<Recorder>(j_, "late");
        j_.add("spawned");
    }
    bool done = false;
    Recorder* late = nullptr;

  private:
    Journal& j_;
};

}  // namespace

TEST(ComponentHooks, CreateEnableStartFrameInOrderAndOnlyForActive) {
    Journal j;  // outlives the engine, whose objects write to it as they go
    Engine e;
    Recorder* a = nullptr;
    Recorder* hidden = nullptr;
    e.scenes().add("T", [&](Scene& s) {
        a = &s.create("a").add<Recorder>(j, "a");
        SceneObject& h = s.create("h");
        hidden = &h.add<Recorder>(j, "h");
        h.setActive(false);
    });
    e.loadSceneNow("T");
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.create", "a.enable"}));
    Loop::runFixed(e, 3);
    EXPECT_LT(j.indexOf("a.start"), j.indexOf("a.firstFrame"));
    EXPECT_EQ(a->frames, 3);
    EXPECT_EQ(hidden->frames, 0);
    EXPECT_FALSE(j.has("h.create"));  // inactive objects are created when first shown

    hidden->object().setActive(true);
    EXPECT_TRUE(j.has("h.create"));
    EXPECT_LT(j.indexOf("h.create"), j.indexOf("h.enable"));
    Loop::runFixed(e, 1);
    EXPECT_EQ(hidden->frames, 1);

    a->setEnabled(false);
    EXPECT_TRUE(j.has("a.disable"));
    Loop::runFixed(e, 2);
    EXPECT_EQ(a->frames, 4);
}

TEST(ComponentHooks, ObjectSpawnedMidFrameStartsBeforeItsFirstFrameNextFrame) {
    Journal j;  // outlives the engine, whose objects write to it as they go
    Engine e;
    Spawner* sp = nullptr;
    e.scenes().add("T", [&](Scene& s) { sp = &s.create("spawner").add<Spawner>(j); });
    e.loadSceneNow("T");
    Loop::runFixed(e, 1);
    ASSERT_NE(sp->late, nullptr);
    EXPECT_TRUE(j.has("late.create"));
    EXPECT_EQ(sp->late->frames, 0);  // not in this frame's pass
    EXPECT_FALSE(j.has("late.start"));
    Loop::runFixed(e, 1);
    EXPECT_EQ(sp->late->frames, 1);
    EXPECT_LT(j.indexOf("late.start"), j.indexOf("late.firstFrame"));
}

TEST(ComponentHooks, PhysicsStepsFollowScaledTimeAndStopWhenFrozen) {
    Journal j;  // outlives the engine, whose objects write to it as they go
    Engine e;
    Recorder* r = nullptr;
    e.scenes().add("T", [&](Scene& s) { r = &s.create("r").add<Recorder>(j, "r"); });
    e.loadSceneNow("T");
    Loop::runFixed(e, 60);  // one second: 50 steps of 0.02 s
    EXPECT_NEAR(r->steps, 50, 1);
    int before = r->steps;
    e.clock().freeze();
    Loop::runFixed(e, 60);
    EXPECT_EQ(r->steps, before);
    EXPECT_EQ(r->frames, 120);  // frames go on while frozen
    e.clock().setScaleAndStep(0.5f);
    Loop::runFixed(e, 60);
    // Slow motion keeps the step rate in real time; each step is shorter.
    EXPECT_NEAR(r->steps - before, 50, 1);
    EXPECT_FLOAT_EQ(e.clock().fixedDeltaTime(), 0.01f);
}

TEST(ComponentHooks, LongFramesAreCappedAtEightSteps) {
    Journal j;  // outlives the engine, whose objects write to it as they go
    Engine e;
    Recorder* r = nullptr;
    e.scenes().add("T", [&](Scene& s) { r = &s.create("r").add<Recorder>(j, "r"); });
    e.loadSceneNow("T");
    e.frame(0.1);  // the longest frame the clock accepts: 5 steps
    EXPECT_EQ(r->steps, 5);
    e.clock().setFixedDeltaTime(0.005f);
    e.frame(0.1);  // would be 20 steps
    EXPECT_EQ(r->steps, 5 + Clock::kMaxStepsPerFrame);
}

TEST(ComponentHooks, LookupsFindComponentsInterfacesAndTags) {
    struct IDamage {
        virtual ~IDamage() = default;
        virtual int hp() const = 0;
    };
    struct Wall : Component, IDamage {
        int hp() const override { return 7; }
    };
    Engine e;
    e.scenes().add("T", [&](Scene& s) {
        SceneObject& root = s.create("school");
        root.tag = "school";
        SceneObject& child = s.create("Center", &root);
        child.add<Wall>();
        SceneObject& hidden = s.create("Left", &root);
        hidden.tag = "school";
        hidden.add<Wall>();
        hidden.setActive(false);
    });
    e.loadSceneNow("T");
    Scene& s = e.scene();
    SceneObject* root = s.find("school");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->getInChildren<IDamage>(), nullptr);
    EXPECT_EQ(root->getInChildren<IDamage>()->hp(), 7);
    EXPECT_EQ(root->getAllInChildren<Wall>().size(), 1u);
    EXPECT_EQ(root->getAllInChildren<Wall>(true).size(), 2u);
    EXPECT_EQ(s.findAllWithTag("school").size(), 1u);  // the inactive one is not found
    EXPECT_EQ(s.find("Left"), nullptr);
    EXPECT_EQ(root->findChild("Left")->name, "Left");
    EXPECT_EQ(root->findChild("Center")->getInParent<Wall>(),
              root->findChild("Center")->get<Wall>());
}
