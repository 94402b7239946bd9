#include <gtest/gtest.h>

#include <map>

#include "PhysicsTestSupport.h"

using namespace pb;
using pbtest::PhysicsFixture;

namespace {

using Tallies = std::map<std::string, int>;

// Counts its object's onDestroy, and touches itself every step, every frame
// and in a routine, so that anything freed but still called is caught.
class Tally : public Component {
  public:
    explicit Tally(Tallies& t) : tallies_(t) {}
    void onCreate() override { startRoutine(tick()); }
    void onPhysicsStep() override { ++steps; }
    void onFrame() override { ++frames; }
    void onCollisionStay(const Collision&) override { ++touching; }
    void onDestroy() override { ++tallies_[object().name]; }
    int steps = 0, frames = 0, touching = 0, ticks = 0;

  private:
    Routine tick() {
        for (;;) {
            ++ticks;
            co_await nextPhysicsStep();
        }
    }
    Tallies& tallies_;
};

enum class Hook { Destroy, Disable };

// When its own object goes, destroys another one from inside the hook.
class DestroyInHook : public Component {
  public:
    DestroyInHook(Hook hook, ObjectRef target) : hook_(hook), target_(target) {}
    void onDisable() override {
        if (hook_ == Hook::Disable) fire();
    }
    void onDestroy() override {
        if (hook_ == Hook::Destroy) fire();
    }

  private:
    void fire() {
        if (fired_) return;
        fired_ = true;
        scene().destroy(target_.get());
    }
    Hook hook_;
    ObjectRef target_;
    bool fired_ = false;
};

// A dynamic box with a tally, resting on the ground so that it has contacts.
SceneObject& part(PhysicsFixture& w, Tallies& t, const std::string& name, Vec2 at,
                  SceneObject* parent = nullptr) {
    SceneObject& o = w.object(name, at, parent);
    o.add<Body>();
    o.add<BoxCollider>(Vec2{0.9f, 0.9f});
    o.add<Tally>(t);
    return o;
}

struct Case {
    const char* name;
    Hook hook;
    const char* target;
    std::vector<std::string> gone;  // every object that must hear onDestroy once
};

// Test names in failure messages, rather than the bytes of the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

// parent
//   hooked  (destroyed; its hook destroys the target)
//   sibling
// unrelated
//   unrelatedChild
class DestroyFromHook : public ::testing::TestWithParam<Case> {};

TEST_P(DestroyFromHook, TheTargetGoesWholeWithItsHooksAndNothingDangles) {
    const Case& c = GetParam();
    Tallies destroyed;
    {
        PhysicsFixture w;
        w.wall("ground", {0, -0.5f}, {100, 1});
        std::map<std::string, SceneObject*> at;
        at["parent"] = &part(w, destroyed, "parent", {0, 0.5f});
        at["hooked"] = &part(w, destroyed, "hooked", {1, 0.5f}, at["parent"]);
        at["sibling"] = &part(w, destroyed, "sibling", {-1, 0.5f}, at["parent"]);
        at["unrelated"] = &part(w, destroyed, "unrelated", {5, 0.5f});
        at["unrelatedChild"] = &part(w, destroyed, "unrelatedChild", {6, 0.5f}, at["unrelated"]);
        at["hooked"]->add<DestroyInHook>(c.hook, at[c.target]);
        std::map<std::string, ObjectRef> refs;
        for (auto& [name, o] : at)
            refs[name] = o;

        w.seconds(0.5);
        w.scene().destroy(at["hooked"]);
        w.frame();
        for (int i = 0; i < 60; ++i)
            w.frame();

        size_t bodies = 0;
        for (auto& [name, ref] : refs) {
            bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
            EXPECT_EQ(destroyed[name], gone ? 1 : 0) << name;
            EXPECT_EQ(!ref, gone) << name;
            if (SceneObject* o = ref.get()) {
                ++bodies;
                for (SceneObject* child : o->children())
                    EXPECT_TRUE(std::any_of(refs.begin(), refs.end(), [&](const auto& r) {
                        return r.second.get() == child;
                    })) << name;
                Tally* t = o->get<Tally>();
                EXPECT_GT(t->touching, 0) << name;  // still simulated, still in contact
                EXPECT_GT(t->ticks, 60) << name;
            }
        }
        EXPECT_EQ(w.physics->bodyCount(), bodies);
        EXPECT_EQ(w.scene().objectCount(), bodies + 1);  // and the ground
    }
    // The engine's own teardown hears the rest, once each.
    for (auto& [name, n] : destroyed)
        EXPECT_EQ(n, 1) << name;
    EXPECT_EQ(destroyed.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyFromHook,
    ::testing::Values(
        Case{"OnDestroyUnrelated",
             Hook::Destroy,
             "unrelated",
             {"hooked", "unrelated", "unrelatedChild"}},
        Case{"OnDisableUnrelated",
             Hook::Disable,
             "unrelated",
             {"hooked", "unrelated", "unrelatedChild"}},
        Case{"OnDestroyChildOfUnrelated",
             Hook::Destroy,
             "unrelatedChild",
             {"hooked", "unrelatedChild"}},
        Case{"OnDisableChildOfUnrelated",
             Hook::Disable,
             "unrelatedChild",
             {"hooked", "unrelatedChild"}},
        Case{"OnDestroySibling", Hook::Destroy, "sibling", {"hooked", "sibling"}},
        Case{"OnDisableSibling", Hook::Disable, "sibling", {"hooked", "sibling"}},
        Case{"OnDestroyParent", Hook::Destroy, "parent", {"hooked", "parent", "sibling"}},
        Case{"OnDisableParent", Hook::Disable, "parent", {"hooked", "parent", "sibling"}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(DestroyFromHook, WhatHooksMakeWhileTheEngineGoesGoesBeforeTheWorld) {
    // Debris made by a hook as the engine is taken down must not outlive the
    // physics world its body is in.
    class LeavesDebris : public Component {
      public:
        explicit LeavesDebris(Tallies& t) : tallies_(t) {}
        void onDestroy() override {
            SceneObject& d = scene().create("debris");
            d.add<Body>();
            d.add<BoxCollider>();
            d.add<Tally>(tallies_);
        }

      private:
        Tallies& tallies_;
    };
    Tallies destroyed;
    {
        PhysicsFixture w;
        w.object("crate", {0, 0}).add<LeavesDebris>(destroyed);
        w.steps(2);
    }
    EXPECT_EQ(destroyed["debris"], 1);
}
