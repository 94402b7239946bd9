#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/ScrollView.h"

using namespace pb;
using uitest::HookLog;
using uitest::UiWorld;

namespace {

// A 1000-wide view at the bottom-left with content 3000 wide (three pages),
// a button on the first page.
// Outlives the world, whose scroll view may still report the end of a drag
// as it goes.
struct Events {
    std::vector<std::string> events;
};

struct Carousel : Events, UiWorld {
    explicit Carousel(std::vector<std::string>* log = nullptr)
        : UiWorld([log](Scene& s) {
              Canvas& c = UiBuilder::canvas(s, "Hud");
              ScrollView& v =
                  UiBuilder::scrollView(s, c.object(), "Carousel", {0, 0}, {}, {1000, 500}, 3000);
              Button& b = UiBuilder::button(s, v.content->object(), "Page0", "", {0, 0.5f},
                                            {100, 0}, {300, 300});
              if (log) b.object().add<HookLog>(*log);
          }) {
        view().onBeginDrag.push_back([this] { events.push_back("begin"); });
        view().onEndDrag.push_back([this] { events.push_back("end"); });
    }
    ScrollView& view() { return *find("Carousel").get<ScrollView>(); }
    float x() { return view().content->anchoredPosition().x; }
    // Drags from screen x `from` by `dx` pixels in `steps` frames, then lets go.
    void drag(float from, float dx, int steps, bool lift = true) {
        input->touchDown(1, {from, 800});
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            input->touchMove(1, {from + dx * i / steps, 800});
            frames(1);
        }
        if (lift) {
            input->touchUp(1, {from + dx, 800});
            frames(1);
        }
    }
};

TEST(ScrollView, DragMovesTheContentAndTellsWhenItBeginsAndEnds) {
    Carousel w;
    w.view().inertia = false;
    w.drag(900, -500, 10);
    // The content stays under the finger, from where the touch began.
    EXPECT_NEAR(w.x(), -500, 0.01f);
    EXPECT_EQ(w.events, (std::vector<std::string>{"begin", "end"}));
    w.seconds(0.5);
    EXPECT_NEAR(w.x(), -500, 0.01f) << "no inertia: it stays";
}

TEST(ScrollView, LetGoItGlidesOnAndSlowsDown) {
    Carousel w;
    w.drag(900, -600, 10);
    float atRelease = w.x();
    float v0 = w.view().velocity().x;
    EXPECT_LT(v0, -1000) << "about 60 px a frame";
    w.frames(10);
    float v1 = w.view().velocity().x;
    EXPECT_LT(w.x(), atRelease - 100);
    EXPECT_LT(v0, v1);
    EXPECT_LT(v1, 0);
    w.seconds(5);
    EXPECT_EQ(w.view().velocity().x, 0);
}

// Switching inertia off stops it dead (the carousels do that to snap).
TEST(ScrollView, InertiaSwitchedOffStopsItAtOnce) {
    Carousel w;
    w.drag(900, -600, 10);
    w.view().inertia = false;
    float held = w.x();
    w.frames(10);
    EXPECT_EQ(w.x(), held);
    EXPECT_EQ(w.view().velocity().x, 0);
}

TEST(ScrollView, PastTheEndItGivesAndSpringsBack) {
    Carousel w;
    w.drag(100, 600, 10, false);
    float over = w.x();
    EXPECT_GT(over, 0);
    EXPECT_LT(over, 300) << "the content follows the finger less past the end";
    w.input->touchUp(1, {700, 800});
    w.seconds(1);
    EXPECT_NEAR(w.x(), 0, 0.5f);
}

TEST(ScrollView, ADragLiftsTheButtonUnderTheFingerWithoutAClick) {
    std::vector<std::string> log;
    Carousel w(&log);
    float at = w.centre("Page0").x;
    w.drag(at, -200, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"down Page0", "lift Page0"}));
    // A tap without moving is still a click.
    log.clear();
    Vec2 c = w.centre("Page0");
    w.press(c);
    w.release(c);
    EXPECT_EQ(log, (std::vector<std::string>{"down Page0", "up Page0", "click Page0"}));
}

}  // namespace
