/*
 * Checks how objects and components leave a scene: by destroy(), after a delay, or because another
 * scene is loaded. Requests are only noted at first and carried out at the end of a frame, so the
 * tests ask for a removal, run frames through Loop::runFixed and then look at refs, object counts
 * and the journal of hooks. The later tests use Hooked to add, move or destroy things from inside
 * onDisable and onDestroy, while the removal is under way. One test covers templates, whose
 * objects get their hooks after their values are set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "EngineTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using namespace pb;
using pbtest::Journal;
using pbtest::Recorder;

TEST(Destroy, DeferredToTheEndOfTheFrameChildrenFirstAndRefsGoMissing) {
    Journal j;  // outlives the engine, whose objects write to it as they go
    Engine e;
    ObjectRef parentRef, childRef;
    Ref<Recorder> childComp;
    e.scenes().add("T", [&](Scene& s) {
        SceneObject& p = s.create("p");
        p.add<Recorder>(j, "p");
        SceneObject& c = s.create("c", &p);
        childComp = &c.add<Recorder>(j, "c");
        parentRef = &p;
        childRef = &c;
    });
    e.loadSceneNow("T");
    Loop::runFixed(e, 1);
    e.scene().destroy(parentRef.get());
    EXPECT_TRUE(parentRef);                   // still there until the end of the frame
    EXPECT_EQ(e.scene().find("p"), nullptr);  // but no longer found
    Loop::runFixed(e, 1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childComp);
    EXPECT_LT(j.indexOf("c.destroy"), j.indexOf("p.destroy"));
    EXPECT_LT(j.indexOf("c.disable"), j.indexOf("c.destroy"));
}

TEST(Destroy, DelayCountsGameSecondsAndAReusedSlotDoesNotAnswerAnOldRef) {
    Engine e;
    e.scenes().add("T", [](Scene&) {});
    e.loadSceneNow("T");
    ObjectRef ref = &e.scene().create("bomb");
    e.scene().destroy(ref.get(), 0.5f);
    // At 60 frames a second the delay of 0.5 s is 30 frames. After 29 the object is still there,
    // and the two frames after the freeze bring it to 31.
    Loop::runFixed(e, 29);
    EXPECT_TRUE(ref);
    e.clock().freeze();
    Loop::runFixed(e, 120);
    EXPECT_TRUE(ref);  // frozen time does not count
    e.clock().unfreeze();
    Loop::runFixed(e, 2);
    EXPECT_FALSE(ref);
    // Many new objects are made so that the freed slot is likely to be taken again; the old ref
    // must not answer for its new owner.
    for (int i = 0; i < 50; ++i)
        e.scene().create("filler");
    EXPECT_FALSE(ref);
}

TEST(Destroy, ComponentAloneKeepsItsObject) {
    Journal j;  // outlives the engine, whose objects write to it as they go
    Engine e;
    e.scenes().add("T", [](Scene&) {});
    e.loadSceneNow("T");
    SceneObject& o = e.scene().create("o");
    Ref<Recorder> r = &o.add<Recorder>(j, "r");
    e.scene().destroy(r.get(), 1.f);
    // The delay of one second is 60 frames, and one more makes sure that it has passed.
    Loop::runFixed(e, 61);
    EXPECT_FALSE(r);
    EXPECT_EQ(o.components().size(), 0u);
    EXPECT_EQ(e.scene().find("o"), &o);
}

TEST(SceneLoad, KeepsPersistentObjectsAndDestroysTheRest) {
    Journal j;  // outlives the engine, whose objects write to it as they go
    Engine e;
    e.scenes().add("A", [&](Scene& s) {
        SceneObject& m = s.create("manager");
        m.add<Recorder>(j, "manager");
        m.dontDestroyOnLoad();
        s.create("level").add<Recorder>(j, "levelA");
    });
    // Both scenes call their object "level", so after the load the name finds the new one, while
    // the ref levelA still speaks of the old one.
    e.scenes().add("B", [&](Scene& s) { s.create("level").add<Recorder>(j, "levelB"); });
    e.loadSceneNow("A");
    ObjectRef manager = e.scene().find("manager");
    ObjectRef levelA = e.scene().find("level");
    Loop::runFixed(e, 2);
    e.scenes().load("B");
    EXPECT_TRUE(levelA);  // loads happen at the end of the frame
    Loop::runFixed(e, 1);
    EXPECT_EQ(e.scenes().current(), "B");
    EXPECT_TRUE(manager);
    EXPECT_FALSE(levelA);
    EXPECT_TRUE(j.has("levelA.destroy"));
    EXPECT_FALSE(j.has("manager.destroy"));
    EXPECT_NE(e.scene().find("level"), nullptr);

    LogCapture log;
    EXPECT_FALSE(e.loadSceneNow("Nowhere"));
    EXPECT_TRUE(log.contains("Scene not found: Nowhere"));
}

TEST(Templates, SpawnPlacesTheTreeAndRunsOnCreateWithTuningValuesSet) {
    struct Tuned : Component {
        float speed = 0;
        // The three outcomes can be told apart: -1 if onCreate never ran, 0 if it ran before the
        // template set the speed, 3 if it ran afterwards.
        float seenAtCreate = -1;
        void onCreate() override { seenAtCreate = speed; }
    };
    Engine e;
    e.templates().add("Bomb", [](Scene& s) -> SceneObject& {
        SceneObject& root = s.create("BombOrdinary");
        root.add<Tuned>().speed = 3;
        s.create("fuse", &root).transform().setLocalPosition({0, 1, 0});
        return root;
    });
    e.scenes().add("T", [](Scene&) {});
    e.loadSceneNow("T");
    SceneObject& holder = e.scene().create("holder");
    holder.transform().setPosition({10, 0, 0});
    // The position is given in world space. Under a holder at x = 10 the bomb still stands at x =
    // 1, not 11, and the fuse, one above its parent at y = 2, stands at y = 3.
    SceneObject* b = e.templates().spawn("Bomb", {1, 2, 0}, {}, &holder);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get<Tuned>()->seenAtCreate, 3);
    EXPECT_EQ(b->parent(), &holder);
    EXPECT_NEAR(b->transform().position().x, 1, 1e-5);
    EXPECT_NEAR(b->findChild("fuse")->transform().position().y, 3, 1e-5);

    LogCapture log;
    EXPECT_EQ(e.templates().spawn("Nope", {}), nullptr);
    EXPECT_TRUE(log.contains("Template not found: Nope"));
}

namespace {

// Runs what it is given from its onDisable or onDestroy, once, and journals
// every hook like a Recorder. A routine counts frames into `ticks`, which
// lives outside, so a routine left running past its owner shows.
class Hooked : public Recorder {
  public:
    using Action = std::function<void(Hooked&)>;
    Hooked(Journal& j, std::string name, int& ticks)
        : Recorder(j, std::move(name)), ticks_(ticks) {}
    // Set from outside by a test; an empty one does nothing.
    Action atDisable, atDestroy;
    void onDisable() override {
        Recorder::onDisable();
        // The action is moved out before it runs. It cannot start a second time if it triggers the
        // hook again, and it may set a new action without destroying the one that is running.
        if (auto a = std::exchange(atDisable, nullptr)) a(*this);
    }
    void onDestroy() override {
        Recorder::onDestroy();
        if (auto a = std::exchange(atDestroy, nullptr)) a(*this);
    }
    // Never ends by itself, so the count stands still only when the engine drops the routine.
    Routine count() {
        for (;;) {
            ++ticks_;
            co_await nextFrame();
        }
    }

  private:
    int& ticks_;
};

}  // namespace

TEST(Destroy, WhatAHookAddsToAnObjectOnItsWayOutGoesWithItAndHearsItsHooks) {
    Journal j;
    int ticks = 0;
    {
        // The engine lives in an inner scope, so the journal is counted at the end only after its
        // destructor has run. A hook called once at the removal and again at shutdown would show
        // as 2.
        Engine e;
        e.scenes().add("T", [](Scene&) {});
        e.loadSceneNow("T");
        SceneObject& o = e.scene().create("o");
        Hooked& h = o.add<Hooked>(j, "o", ticks);
        h.atDestroy = [&](Hooked& self) {
            // A component, a child and a routine, all on the object that goes.
            self.object().add<Recorder>(j, "added");
            // The child joins an object whose own onDestroy is already running, so it has to be
            // picked up by the same removal.
            e.scene().create("child", &self.object()).add<Recorder>(j, "child");
            self.startRoutine(self.count());
        };
        Loop::runFixed(e, 1);
        e.scene().destroy(&o);
        Loop::runFixed(e, 1);
        EXPECT_EQ(e.scene().objectCount(), 0u);
        // The routine may have counted before it was dropped; what matters is that the count no
        // longer moves.
        int ticksThen = ticks;
        Loop::runFixed(e, 5);
        EXPECT_EQ(ticks, ticksThen);
        for (const char* n : {"added", "child"}) {
            std::string s(n);
            EXPECT_LT(j.indexOf(s + ".create"), j.indexOf(s + ".disable")) << n;
            EXPECT_LT(j.indexOf(s + ".disable"), j.indexOf(s + ".destroy")) << n;
        }
    }
    for (const char* n : {"o.destroy", "added.destroy", "child.destroy"})
        EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), n), 1) << n;
}

TEST(Destroy, AComponentDestroyedFromAHookHearsItsHooksAndItsObjectStays) {
    Journal j;
    int ticks = 0;
    Engine e;
    e.scenes().add("T", [](Scene&) {});
    e.loadSceneNow("T");
    SceneObject& stays = e.scene().create("stays");
    Hooked& victim = stays.add<Hooked>(j, "victim", ticks);
    victim.startRoutine(victim.count());
    SceneObject& goes = e.scene().create("goes");
    // The victim belongs to another object, and the request comes in the middle of the removal. It
    // has to be carried out in that same frame, since only one frame runs before the checks.
    goes.add<Hooked>(j, "goes", ticks).atDestroy = [&](Hooked&) { e.scene().destroy(&victim); };
    Ref<Hooked> victimRef = &victim;
    Loop::runFixed(e, 2);
    e.scene().destroy(&goes);
    Loop::runFixed(e, 1);
    EXPECT_FALSE(victimRef);
    EXPECT_TRUE(j.has("victim.disable"));
    EXPECT_TRUE(j.has("victim.destroy"));
    EXPECT_EQ(e.scene().find("stays"), &stays);
    EXPECT_TRUE(stays.components().empty());
    int ticksThen = ticks;
    Loop::runFixed(e, 3);
    EXPECT_EQ(ticks, ticksThen);
}

TEST(Destroy, AnObjectMovedUnderASurvivorByAHookStillGoesAndLeavesNoChildBehind) {
    Journal j;
    int ticks = 0;
    Engine e;
    e.scenes().add("T", [](Scene&) {});
    e.loadSceneNow("T");
    SceneObject& survivor = e.scene().create("survivor");
    SceneObject& parent = e.scene().create("parent");
    SceneObject& child = e.scene().create("child", &parent);
    SceneObject& other = e.scene().create("other");
    // The parent's hook runs after its child's: it moves the child, already
    // through its own hooks, under the survivor.
    parent.add<Hooked>(j, "parent", ticks).atDestroy = [&](Hooked&) {
        child.setParent(&survivor);
        other.setParent(&parent);  // and one that stays under the one that goes
    };
    child.add<Recorder>(j, "child");
    other.add<Recorder>(j, "other");
    Loop::runFixed(e, 1);
    e.scene().destroy(&parent);
    Loop::runFixed(e, 1);
    // The survivor must not keep a pointer to the child, which is removed in spite of its new
    // parent. Of the four objects only the survivor is left.
    EXPECT_TRUE(survivor.children().empty());
    EXPECT_EQ(e.scene().objectCount(), 1u);
    EXPECT_TRUE(j.has("other.destroy"));
    // Frames after the removal would run into any pointer left behind.
    Loop::runFixed(e, 2);
}

TEST(Destroy, ComponentsAddedByTheirOwnObjectsHooksWhileItGoesAway) {
    // The hooks walk the object's components while more are added to it.
    Journal j;
    int ticks = 0;
    Engine e;
    e.scenes().add("T", [](Scene&) {});
    e.loadSceneNow("T");
    // The first round triggers onDisable by hiding the object, the second by destroying it, since
    // each way walks the components.
    for (bool destroying : {false, true}) {
        SceneObject& o = e.scene().create("o");
        Hooked& h = o.add<Hooked>(j, "h", ticks);
        // Twenty additions are enough to make a growing list move its storage while it is being
        // walked.
        h.atDisable = [&](Hooked& self) {
            for (int i = 0; i < 20; ++i)
                self.object().add<Recorder>(j, "more");
        };
        ObjectRef ref = &o;
        Loop::runFixed(e, 1);
        if (destroying) {
            e.scene().destroy(&o);
            Loop::runFixed(e, 1);
            EXPECT_FALSE(ref);
        } else {
            o.setActive(false);
            // The hooked component and the twenty new ones. Its action is now used up, so the
            // destroy that follows adds no more.
            EXPECT_EQ(o.components().size(), 21u);
            e.scene().destroy(&o);
            Loop::runFixed(e, 1);
        }
    }
    EXPECT_EQ(e.scene().objectCount(), 0u);
}

TEST(SceneLoad, ObjectsMadeByHooksWhileTheOldSceneGoesGoWithIt) {
    Journal j;
    int ticks = 0;
    Engine e;
    e.scenes().add("A", [&](Scene& s) {
        SceneObject& m = s.create("manager");
        m.dontDestroyOnLoad();
        // The hook runs while scene A is being cleared. What it creates belongs to the old scene
        // and must not reach B, and a persistent object that it destroys must go although the load
        // alone would have kept it.
        s.create("level").add<Hooked>(j, "level", ticks).atDestroy = [&](Hooked&) {
            e.scene().create("debris").add<Recorder>(j, "debris");
            e.scene().destroy(e.scene().find("manager"));  // a persistent one, by a hook
        };
    });
    e.scenes().add("B", [&](Scene& s) { s.create("levelB"); });
    e.loadSceneNow("A");
    Loop::runFixed(e, 1);
    e.scenes().load("B");
    Loop::runFixed(e, 1);
    EXPECT_TRUE(j.has("debris.destroy"));
    EXPECT_EQ(e.scene().find("debris"), nullptr);
    EXPECT_EQ(e.scene().find("manager"), nullptr);
    // Only levelB is left.
    EXPECT_EQ(e.scene().objectCount(), 1u);
}
