/*
 * Feeds text scripts to InputScript::parse and compares the timed input events that come out, or
 * the error line when a script is refused. A table covers what the commands expand to, a round
 * trip sends events through formatLine and back, and lists of bad lines check the refusals. The
 * last test damages a good script at random and plays whatever still parses in a small engine.
 * Most calls pass kWords, without which the command `fire` would be unknown.
 */
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "InputTestSupport.h"
#include "platform/engine/Log.h"
#include "support/Fuzz.h"

using pb::InputEvent;
using pb::InputScript;
using K = InputEvent::Kind;

namespace {

// The game's word for its fire button.
const InputScript::Words kWords = {{"fire", "Fire"}};

// One script and the full list of entries it must expand to, in order of time. One line may give
// several entries: a tap gives two, a drag four.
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
    auto s = InputScript::parse(GetParam().text, &error, kWords);
    ASSERT_TRUE(s) << error;
    const auto& want = GetParam().expect;
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(s->entries().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& e = s->entries()[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(e.time, want[i].time, 1e-9);
        EXPECT_EQ(e.event.kind, want[i].kind);
        EXPECT_EQ(e.event.pointerId, want[i].id);
        // The table's x and y serve two fields: the stick's axis for StickAxis and the pointer
        // position for the other kinds, where controls and lost focus leave it at 0.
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

// A time with a plus counts from the line before, so +0.1 after 0.6 gives 0.7. Entries are ordered
// by time and not by line: the tap at 1 held for 0.5 lifts at 1.5, after both fire lines. Entries
// with equal times keep their written order, as click and hold at 0 show. In `hold Exit Button
// 2.5` the last word is the duration and the rest is the name. The drag lasts two frames of 1/60
// s, so it moves at the halfway point and at the end, and lifts one frame later.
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
        EXPECT_FALSE(InputScript::parse(text, &error, kWords)) << text;
        EXPECT_NE(error.find("input script line "), std::string::npos) << text;
    }
    std::string error;
    // The empty second line is counted too, so the number in the message is the one an editor
    // would show.
    InputScript::parse("0 fire down\n\n3 nonsense", &error, kWords);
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
    // The times rise by half a second per event, because parse refuses a line that goes back in
    // time.
    for (size_t i = 0; i < events.size(); ++i)
        text += InputScript::formatLine(0.5 * static_cast<double>(i), events[i]) + "\n";
    std::string error;
    // No words are passed here, so the formatted lines have to manage with the commands the parser
    // knows by itself.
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

namespace {

// Numbers that are not finite, or lie outside what they stand for, are
// refused on their line: a NaN joystick would reach the physics.
TEST(InputScript, RefusesNumbersThatAreNotFiniteOrOutOfRange) {
    // The faulty line is the last one of each text, which the check of the line number below
    // relies on. Times and durations may reach 604800 seconds, a week of 7 * 86400; stick axes
    // stay within -1 to 1 and positions within -1 to 2.
    const char* bad[] = {
        "1 joystick nan nan",    "1 joystick inf 0",
        "1 joystick 0 -inf",     "1 joystick 1.01 0",
        "1 joystick 0 -1.5",     "nan fire down",
        "inf fire down",         "-inf fire down",
        "+nan fire down",
        "604801 fire down",  // longer than a week
        "1e300 fire down",       "1 fire down\n+1e9 fire up",
        "1 tap nan 0.5",         "1 tap 0.5 0.5 inf",
        "1 tap 0.5 0.5 nan",     "1 tap 0.5 0.5 -1",
        "1 tap 0.5 0.5 1e9",     "1 touch down 1 0.5 1e30",
        "1 touch move 1 -inf 0", "1 touch up 1 2.5 0",
        "1 hold Exit nan",       "1 hold Exit inf",
        "1 hold Exit 1e9",       "1 fire nan",
        "1 fire 604800",  // ends after the longest script
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, &error, kWords)) << text;
        std::string lines = std::to_string(1 + std::count(text, text + strlen(text), '\n'));
        EXPECT_EQ(error.rfind("input script line " + lines + ": ", 0), 0u) << text << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The ends of each range are fine.
    for (const char* text : {"604800 fire down", "0 joystick -1 1", "0 touch down 1 -1 2",
                             "0 tap 2 -1 604800", "0 hold Exit 604800", "+604800 fire up"}) {
        std::string error;
        EXPECT_TRUE(InputScript::parse(text, &error, kWords)) << text << ": " << error;
    }
}

bool finiteAndInRange(const InputScript& s) {
    for (const auto& e : s.entries()) {
        // Comparisons with NaN are false, so the range checks alone would let it through; isfinite
        // has to come first.
        if (!std::isfinite(e.time) || e.time < 0 || e.time > InputScript::kMaxSeconds) return false;
        const InputEvent& ev = e.event;
        // Axis and position are both checked whatever the kind of event, so the field a kind does
        // not use must hold a number in range as well.
        for (float v : {ev.axis.x, ev.axis.y})
            if (!std::isfinite(v) || v < -1 || v > 1) return false;
        for (float v : {ev.position.x, ev.position.y})
            if (!std::isfinite(v) || v < InputScript::kMinFraction || v > InputScript::kMaxFraction)
                return false;
    }
    return true;
}

// Damaged scripts: never a crash, either every number finite and in range
// or one line that names the line at fault, and what is read plays.
TEST(InputScriptFuzz, DamagedScriptsAreReadOrRefusedOnOneLine) {
    const std::string valid = R"(# a session
0.5 tap 0.5 0.5
1.0 joystick 1 0
+0.5 joystick -0.25 0.75
2.0 fire 3
2.1 fire down
2.2 fire up
3 touch down 2 0.25 0.75
3.1 touch move 2 0.3 0.7
3.2 touch up 2 0.3 0.7
4 hold Exit Button 0.5
5 click Pause
5.5 press Ability1
5.6 release Ability1
6 focus lost
)";
    // The undamaged script has to parse, or the cases below would mostly test refusals. It also
    // shows that the error pointer may be null.
    ASSERT_TRUE(InputScript::parse(valid, nullptr, kWords));
    pbtest::Mutator m(7);
    const int cases = pbtest::fuzzCases(300);
    for (int i = 0; i < cases; ++i) {
        // Half the cases with one damage only, so more of them still play.
        std::string text = m.mutate(valid, i % 2 ? 1 : 4);
        std::string error;
        auto s = InputScript::parse(text, &error, kWords);
        if (s) {
            EXPECT_TRUE(finiteAndInRange(*s)) << text;
            // A new world for each script keeps held controls and touches of one case out of the
            // next.
            inputtest::InputWorld w;
            w.engine.scene().create("Fire").add<inputtest::FakeControl>("Fire");
            w.engine.scene().create("Joystick").add<inputtest::FakeControl>("Joystick");
            pb::LogCapture quiet;  // controls the script names may not exist
            w.input->playScript(*s);
            w.frames(3);
        } else {
            EXPECT_EQ(error.rfind("input script line ", 0), 0u) << error;
            // Only the characters from space to tilde pass, which rules out line breaks and
            // control characters. Bytes from 0x80 up fail whether char is signed or not: they are
            // either negative or above the upper bound.
            EXPECT_TRUE(std::all_of(error.begin(), error.end(),
                                    [](char c) { return c >= 0x20 && c < 0x7f; }))
                << "one plain line: " << error;
        }
    }
}

}  // namespace
