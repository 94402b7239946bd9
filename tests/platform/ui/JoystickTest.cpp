#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/Joystick.h"

using namespace pb;
using uitest::UiWorld;

namespace {

// A pad of radius 150 canvas units centred at (400, 300) from the bottom-left
// of a 1920 x 1080 screen: screen point (400, 780).
struct StickWorld : UiWorld {
    StickWorld()
        : UiWorld([](Scene& s) {
              Canvas& c = UiBuilder::canvas(s, "Hud");
              UiBuilder::joystick(s, c.object(), "Joystick", "", "", {0, 0}, {250, 150}, 300, 100);
          }) {}
    Joystick& stick() { return *find("Joystick").get<Joystick>(); }
    Vec2 at(Vec2 offset) { return Vec2{400, 780} + Vec2{offset.x, -offset.y}; }
};

TEST(Joystick, InputIsTheOffsetOverTheRadiusAtMostOneLong) {
    struct Case {
        Vec2 offset;  // canvas units from the centre, y up
        Vec2 input;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{75, 0}, {0.5f, 0}},        {{150, 0}, {1, 0}},   {{600, 0}, {1, 0}},
        {{0, -75}, {0, -0.5f}},      {{150, 150}, {d, d}}, {{-400, 400}, {-d, d}},
        {{30, 40}, {0.2f, 0.2667f}},
    };
    for (const Case& c : cases) {
        StickWorld w;
        w.press(w.at({1, 1}));
        w.input->touchMove(1, w.at(c.offset));
        w.frames(1);
        Vec2 got = w.stick().direction();
        EXPECT_NEAR(got.x, c.input.x, 1e-3) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(got.y, c.input.y, 1e-3) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(got.length(), 1.f + 1e-5f);
        // The handle follows, within the pad's radius.
        Vec2 handle = w.stick().handle()->anchoredPosition();
        EXPECT_NEAR(handle.x, c.input.x * 150, 0.05f);
        EXPECT_NEAR(handle.y, c.input.y * 150, 0.05f);
    }
}

TEST(Joystick, DeadZoneHandleRangeAndAxes) {
    StickWorld w;
    Joystick& j = w.stick();
    j.deadZone = 0.2f;
    j.handleRange = 0.5f;
    w.press(w.at({20, 0}));
    EXPECT_EQ(j.direction(), Vec2(0, 0));
    w.input->touchMove(1, w.at({300, 0}));
    w.frames(1);
    EXPECT_FLOAT_EQ(j.horizontal(), 1);
    EXPECT_NEAR(j.handle()->anchoredPosition().x, 75, 1e-3);
    j.axes = Joystick::Axes::Horizontal;
    w.input->touchMove(1, w.at({75, 120}));
    w.frames(1);
    EXPECT_FLOAT_EQ(j.vertical(), 0);
    EXPECT_FLOAT_EQ(j.horizontal(), 0.5f);
}

// Snapping gives -1, 0 or 1 per axis by the eighth of the circle the input
// points into; an axis without snapping keeps its raw value.
TEST(Joystick, SnapsEachAxisByTheEighthOfTheCircle) {
    struct Case {
        float degrees;
        Vec2 snapped;
    };
    const Case cases[] = {{0, {1, 0}},     {20, {1, 0}},   {30, {1, 1}},   {60, {1, 1}},
                          {70, {0, 1}},    {110, {0, 1}},  {150, {-1, 1}}, {180, {-1, 0}},
                          {-100, {0, -1}}, {-45, {1, -1}}, {-170, {-1, 0}}};
    for (const Case& c : cases) {
        StickWorld w;
        Joystick& j = w.stick();
        j.snapX = j.snapY = true;
        Vec2 dir = rotate({120, 0}, c.degrees);
        w.press(w.at({1, 1}));
        w.input->touchMove(1, w.at(dir));
        w.frames(1);
        EXPECT_EQ(j.direction(), c.snapped) << c.degrees;
        j.snapY = false;
        EXPECT_EQ(j.horizontal(), c.snapped.x) << c.degrees;
        EXPECT_NEAR(j.vertical(), dir.y / 150, 1e-4) << c.degrees;
    }
}

// The press hook runs before the drag is handled, the release hook before the
// input is reset: what the bus's flight reads to know the joystick is held.
TEST(Joystick, PressAndReleaseHooksRunFirst) {
    StickWorld w;
    Joystick& j = w.stick();
    std::vector<std::string> log;
    j.onPressed = [&] { log.push_back("pressed, input " + std::to_string(j.horizontal())); };
    j.onReleased = [&] { log.push_back("released, input " + std::to_string(j.horizontal())); };
    w.press(w.at({150, 0}));
    EXPECT_TRUE(j.held());
    w.release(w.at({150, 0}));
    EXPECT_FALSE(j.held());
    EXPECT_EQ(j.direction(), Vec2(0, 0));
    EXPECT_EQ(j.handle()->anchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(log,
              (std::vector<std::string>{"pressed, input 0.000000", "released, input 1.000000"}));
}

TEST(Joystick, TurningItOffLetsGo) {
    StickWorld w;
    Joystick& j = w.stick();
    int released = 0;
    j.onReleased = [&] { ++released; };
    w.press(w.at({150, 0}));
    j.object().setActive(false);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(j.direction(), Vec2(0, 0));
    w.release(w.at({150, 0}));
    EXPECT_EQ(released, 1);
}

}  // namespace
