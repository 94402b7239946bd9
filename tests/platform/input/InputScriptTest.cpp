#include <gtest/gtest.h>

#include "platform/input/InputScript.h"

using pb::InputEvent;
using pb::InputScript;
using K = InputEvent::Kind;

namespace {

struct ParseCase {
    const char* text;
    // time, kind, pointer id, x, y, control
    struct Expect {
        double time;
        K kind;
        int id;
        float x, y;
        const char* control;
    };
    std::vector<Expect> expect;
};

class InputScriptParse : public testing::TestWithParam<ParseCase> {};

TEST_P(InputScriptParse, Expands) {
    std::string error;
    auto s = InputScript::parse(GetParam().text, &error);
    ASSERT_TRUE(s) << error;
    const auto& want = GetParam().expect;
    ASSERT_EQ(s->entries().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& e = s->entries()[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(e.time, want[i].time, 1e-9);
        EXPECT_EQ(e.event.kind, want[i].kind);
        EXPECT_EQ(e.event.pointerId, want[i].id);
        if (want[i].kind == K::StickAxis) {
            EXPECT_FLOAT_EQ(e.event.axis.x, want[i].x);
            EXPECT_FLOAT_EQ(e.event.axis.y, want[i].y);
        } else {
            EXPECT_FLOAT_EQ(e.event.position.x, want[i].x);
            EXPECT_FLOAT_EQ(e.event.position.y, want[i].y);
        }
        EXPECT_EQ(e.event.control, want[i].control);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptParse,
    testing::Values(
        ParseCase{"0.5 touch down 2 0.25 0.75\n0.6 touch move 2 0.3 0.75\n+0.1 touch up 2 0.3 0.7",
                  {{0.5, K::PointerDown, 2, 0.25f, 0.75f, ""},
                   {0.6, K::PointerMove, 2, 0.3f, 0.75f, ""},
                   {0.7, K::PointerUp, 2, 0.3f, 0.7f, ""}}},
        // A tap's release comes after its hold; lines in between keep their place.
        ParseCase{"1 tap 0.5 0.5 0.5\n1.2 fire down\n  # a comment\n\n1.3 fire up # why",
                  {{1, K::PointerDown, 1, 0.5f, 0.5f, ""},
                   {1.2, K::ControlPress, 0, 0, 0, "Fire"},
                   {1.3, K::ControlRelease, 0, 0, 0, "Fire"},
                   {1.5, K::PointerUp, 1, 0.5f, 0.5f, ""}}},
        ParseCase{"2 joystick 1 -0.5\n3 joystick 0 0",
                  {{2, K::StickAxis, 0, 1, -0.5f, ""}, {3, K::StickAxis, 0, 0, 0, ""}}},
        ParseCase{"0 click Pause\n0 hold Exit Button 2.5\n4 fire 0.25",
                  {{0, K::ControlPress, 0, 0, 0, "Pause"},
                   {0, K::ControlRelease, 0, 0, 0, "Pause"},
                   {0, K::ControlPress, 0, 0, 0, "Exit Button"},
                   {2.5, K::ControlRelease, 0, 0, 0, "Exit Button"},
                   {4, K::ControlPress, 0, 0, 0, "Fire"},
                   {4.25, K::ControlRelease, 0, 0, 0, "Fire"}}},
        ParseCase{"0.25 focus lost", {{0.25, K::FocusLost, 0, 0, 0, ""}}},
        // A drag draws the finger over the frames of its time, then lifts it.
        ParseCase{"1 drag 0.1 0.5 0.5 0.25 0.0333333333333",
                  {{1, K::PointerDown, 1, 0.1f, 0.5f, ""},
                   {1 + 0.0333333333333 * 0.5, K::PointerMove, 1, 0.3f, 0.375f, ""},
                   {1 + 0.0333333333333, K::PointerMove, 1, 0.5f, 0.25f, ""},
                   {1 + 0.0333333333333 + 1.0 / 60, K::PointerUp, 1, 0.5f, 0.25f, ""}}},
        ParseCase{"2 wheel 0.5 0.25 -1", {{2, K::Wheel, 0, 0.5f, 0.25f, ""}}}));

TEST(InputScript, MalformedLinesNameTheLine) {
    const char* bad[] = {
        "1 jump",                   // unknown command
        "x tap 0.5 0.5",            // no time
        "2 fire\n1 fire",           // going back in time
        "1 touch down 1 0.5",       // a coordinate missing
        "1 touch press 1 0.5 0.5",  // not a phase
        "1 click",                  // no name
        "1 hold Fire",              // no duration
        "1 focus found",
        "1",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, &error)) << text;
        EXPECT_NE(error.find("input script line "), std::string::npos) << text;
    }
    std::string error;
    InputScript::parse("0 fire down\n\n3 nonsense", &error);
    EXPECT_EQ(error.rfind("input script line 3:", 0), 0u) << error;
}

TEST(InputScript, FormattedLinesReadBackAsTheSameEvents) {
    std::vector<InputEvent> events = {
        InputEvent::pointer(K::PointerDown, 3, {0.125f, 0.5f}, true),
        InputEvent::pointer(K::PointerMove, 3, {0.25f, 0.5f}, true),
        InputEvent::pointer(K::PointerUp, 3, {0.25f, 0.625f}, true),
        InputEvent::controlEvent(K::ControlPress, "Ability2"),
        InputEvent::controlEvent(K::ControlRelease, "Ability2"),
        InputEvent::stick({0.7071f, -0.7071f}),
        InputEvent::focusLost(),
    };
    std::string text;
    for (size_t i = 0; i < events.size(); ++i)
        text += InputScript::formatLine(0.5 * static_cast<double>(i), events[i]) + "\n";
    std::string error;
    auto s = InputScript::parse(text, &error);
    ASSERT_TRUE(s) << error << "\n" << text;
    ASSERT_EQ(s->entries().size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& got = s->entries()[i].event;
        EXPECT_EQ(got.kind, events[i].kind) << i;
        EXPECT_EQ(got.pointerId, events[i].pointerId) << i;
        EXPECT_NEAR(got.position.x, events[i].position.x, 1e-4) << i;
        EXPECT_NEAR(got.position.y, events[i].position.y, 1e-4) << i;
        EXPECT_NEAR(got.axis.x, events[i].axis.x, 1e-4) << i;
        EXPECT_EQ(got.control, events[i].control) << i;
        EXPECT_NEAR(s->entries()[i].time, 0.5 * static_cast<double>(i), 1e-9);
    }
}

}  // namespace
