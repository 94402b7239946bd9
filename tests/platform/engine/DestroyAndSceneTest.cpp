#include <gtest/gtest.h>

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
    Loop::runFixed(e, 29);
    EXPECT_TRUE(ref);
    e.clock().freeze();
    Loop::runFixed(e, 120);
    EXPECT_TRUE(ref);  // frozen time does not count
    e.clock().unfreeze();
    Loop::runFixed(e, 2);
    EXPECT_FALSE(ref);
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
