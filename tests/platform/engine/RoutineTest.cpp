/*
 * Starts routines on a component and steps the engine a fixed number of frames to pin down when a
 * routine runs, waits and stops. Each test builds a fresh engine whose scene holds one object,
 * calls startRoutine, advances with runFixed, and then reads the marks, times or tick count the
 * routines left behind. The expected counts follow from the number of frames stepped.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/engine/SceneObject.h"

using namespace pb;

namespace {

struct Timer : Component {
    std::vector<std::string> marks;
    // Both stay at -1 until their wait ends; the frozen case relies on that.
    double gameDone = -1, realDone = -1;

    Routine game(float s) {
        co_await wait(s);
        gameDone = gameClock().time();
    }
    Routine real(float s) {
        co_await waitReal(s);
        realDone = gameClock().realTime();
    }
    Routine steps() {
        marks.push_back("begin");
        co_await nextFrame();
        marks.push_back("frame");
        co_await nextPhysicsStep();
        marks.push_back("step");
        co_await child();
        marks.push_back("after child");
    }
    Routine child() {
        marks.push_back("child");
        co_await wait(0.1f);
        marks.push_back("child done");
    }
    Routine forever() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine stopsItself() {
        ++ticks;
        object().setActive(false);  // stops this very routine
        // Control leaves the routine here, and since its object is already inactive it is not
        // resumed: ticks stays at 1.
        co_await nextFrame();
        ++ticks;
    }
    int ticks = 0;
};

struct Fixture {
    Engine e;
    Timer* t = nullptr;
    Fixture() {
        // Loading the scene runs this builder, so t is set only after loadSceneNow. The lambda
        // holds this, so a Fixture must not be moved.
        e.scenes().add("T", [this](Scene& s) { t = &s.create("timer").add<Timer>(); });
        e.loadSceneNow("T");
    }
};

}  // namespace

TEST(Routine, RunsAtOnceToTheFirstWaitThenFrameStepAndChild) {
    Fixture f;
    f.t->startRoutine(f.t->steps());
    EXPECT_EQ(f.t->marks, (std::vector<std::string>{"begin"}));
    Loop::runFixed(f.e, 1);
    EXPECT_EQ(f.t->marks.back(), "frame");
    Loop::runFixed(f.e, 2);  // a physics step comes within two frames
    EXPECT_EQ(f.t->marks.back(), "child");
    // The child waits 0.1 s, which is 6 frames of 1/60 s, so 8 frames see it end and its caller go
    // on.
    Loop::runFixed(f.e, 8);
    EXPECT_EQ(f.t->marks.back(), "after child");
}

TEST(Routine, GameWaitStopsWhileFrozenRealWaitDoesNot) {
    struct Case {
        const char* name;
        float scale;
        float expectGameDoneAfterReal;  // real seconds until `wait(1)` ends, < 0: never
    };
    for (Case c :
         {Case{"normal", 1.f, 1.f}, Case{"slow motion", 0.5f, 2.f}, Case{"frozen", 0.f, -1.f}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.e.clock().setScaleAndStep(c.scale);
        f.t->startRoutine(f.t->game(1.f));
        f.t->startRoutine(f.t->real(1.f));
        Loop::runFixed(f.e, 61);
        EXPECT_NEAR(f.t->realDone, 1.0, 1.0 / 60 + 1e-6);
        // That makes 121 frames: at half speed one game second takes about 120, while at scale 0
        // no number of frames is enough.
        Loop::runFixed(f.e, 60);
        if (c.expectGameDoneAfterReal < 0) {
            EXPECT_EQ(f.t->gameDone, -1);
        } else {
            bool doneByTwo = f.t->gameDone >= 0;
            EXPECT_EQ(doneByTwo, true);
            EXPECT_NEAR(f.t->gameDone, 1.0, 1.0 / 60 + 1e-6);
        }
    }
}

TEST(Routine, StopsWithItsObjectAndOneByOne) {
    Fixture f;
    RoutineId id = f.t->startRoutine(f.t->forever());
    Loop::runFixed(f.e, 3);
    // One tick at the start, then one in each of 3 frames.
    EXPECT_EQ(f.t->ticks, 4);
    f.t->stopRoutine(id);
    Loop::runFixed(f.e, 3);
    EXPECT_EQ(f.t->ticks, 4);

    f.t->startRoutine(f.t->forever());
    f.t->object().setActive(false);
    f.t->object().setActive(true);  // reactivating does not bring it back
    Loop::runFixed(f.e, 3);
    // The second start ticks once, before the object goes inactive.
    EXPECT_EQ(f.t->ticks, 5);
    EXPECT_EQ(f.e.routines().running(), 0u);
}

TEST(Routine, DeactivatingItsOwnObjectFromInsideEndsItSafely) {
    Fixture f;
    f.t->startRoutine(f.t->stopsItself());
    Loop::runFixed(f.e, 3);
    EXPECT_EQ(f.t->ticks, 1);
    EXPECT_EQ(f.e.routines().running(), 0u);
}

TEST(Routine, DestroyedObjectTakesItsRoutinesWithIt) {
    Fixture f;
    f.t->startRoutine(f.t->forever());
    f.t->startRoutine(f.t->game(5.f));
    f.e.scene().destroy(&f.t->object());
    Loop::runFixed(f.e, 400);  // the game wait would have ended; ASan checks nothing ran
    EXPECT_EQ(f.e.routines().running(), 0u);
}
