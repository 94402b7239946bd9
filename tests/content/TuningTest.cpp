/*
 * Checks how tuning values are read from JSON text: which value a getter hands back, and which log
 * line appears when it has to fall back on the default. Tests open a LogCapture first and parse
 * second, so lines written by the parse are counted with those written by the getters. The text
 * goes through the parser under a fixed file name, and that name heads the expected messages. The
 * last tests cover text that cannot serve as an object at all and a path that cannot be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Tuning.h"
#include "platform/engine/Log.h"

namespace {

using pb::Tuning;

// The second argument is a label for messages; the content comes from the string, so no such file
// has to exist.
Tuning file(const char* text) {
    return Tuning::parse(text, "data/test.json");
}

// Each getter on a value that is there and right, absent, or wrong: the value
// or the default, and the line that names file, key, fault and default.
TEST(Tuning, EveryGetterGivesTheValueOrItsDefaultWithOneLine) {
    // expected holds what the getter returns, whether read or default. The default is 2 and the
    // range 0 to 10, so a result of 2 together with a line means the value was refused.
    struct Case {
        const char* json;
        float expected;
        const char* line;  // "" when none
    };
    auto num = [](const Tuning& t) { return t.number("v", 2, {0, 10}); };
    const Case cases[] = {
        {R"({"v": 3.5})", 3.5f, ""},
        {R"({"v": 7})", 7, ""},
        {R"({})", 2, ""},
        {R"({"v": 1e308})", 2, "data/test.json: v: 1e+308 is not a number from 0 to 10; using 2"},
        {R"({"v": -1})", 2, "data/test.json: v: -1 is not a number from 0 to 10; using 2"},
        {R"({"v": "3"})", 2, "data/test.json: v: \"3\" is not a number from 0 to 10; using 2"},
        {R"({"v": true})", 2, "data/test.json: v: true is not a number from 0 to 10; using 2"},
        {R"({"v": null})", 2, "data/test.json: v: null is not a number from 0 to 10; using 2"},
        {R"({"v": [1, 2]})", 2, "data/test.json: v: [1,2] is not a number from 0 to 10; using 2"},
    };
    // The capture is made anew in each round, so a line from one case cannot be counted in the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        pb::LogCapture log;
        EXPECT_EQ(num(file(c.json)), c.expected);
        if (*c.line) {
            // ASSERT rather than EXPECT, because the next line indexes element 0 and must not run
            // on an empty list.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].text, c.line);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST(Tuning, OtherKindsOfValueAreCheckedAsStrictly) {
    pb::LogCapture log;
    // Twelve getter calls follow on this one object. Five of them (w, c1, c2, r1, r2) find good
    // values and stay silent; the other seven each add one line, in the order of the calls.
    Tuning t = file(R"({"n": 3.5, "w": 4, "f": "yes", "s": 5, "v": [1, 1e39],
                        "c1": "#ff000080", "c2": ["#00ff00", 0.5], "c3": "red",
                        "r1": 2, "r2": [1, 3], "r3": [1, 2, 3], "o": 7})");
    // 3.5 lies inside 0 to 10 but is neither rounded nor cut to 3: the default 1 comes back.
    EXPECT_EQ(t.whole("n", 1, 0, 10), 1);
    EXPECT_EQ(t.whole("w", 1, 0, 10), 4);
    EXPECT_TRUE(t.flag("f", true));
    EXPECT_EQ(t.text("s", "x"), "x");
    // The 1 alone would be in range, but 1e39 spoils the pair, so y is the default 0 and not a
    // clamped 10.
    EXPECT_EQ(t.vec2("v", {0, 0}, {-10, 10}).y, 0);
    EXPECT_EQ(t.colour("c1", {}), pb::Color::hex("#ff000080"));
    EXPECT_EQ(t.colour("c2", {}), pb::Color::hex("#00ff00").withAlpha(0.5f));
    EXPECT_EQ(t.colour("c3", pb::Color::black()), pb::Color::black());
    // A single number stands for both ends of the span: 2 becomes {2, 2}.
    EXPECT_EQ(t.at("r1").span({0, 0}, {0, 5}), (std::pair<float, float>{2, 2}));
    EXPECT_EQ(t.at("r2").span({0, 0}, {0, 5}), (std::pair<float, float>{1, 3}));
    EXPECT_EQ(t.at("r3").span({0, 0}, {0, 5}), (std::pair<float, float>{0, 0}));
    // Stepping into a 7 as if it were an object gives an absent node and logs the line for o.
    EXPECT_FALSE(t.at("o").at("deeper").present());
    std::vector<std::string> expected = {
        "data/test.json: n: 3.5 is not a whole number from 0 to 10; using 1",
        "data/test.json: f: \"yes\" is not true or false; using true",
        "data/test.json: s: 5 is not a text; using \"x\"",
        "data/test.json: v: [1,1e+39] is not two numbers from -10 to 10; using [0, 0]",
        "data/test.json: c3: \"red\" is not a colour (\"#rrggbb\", \"#rrggbbaa\" or "
        "[\"#rrggbb\", alpha]); using #000000ff",
        "data/test.json: r3: [1,2,3] is not a number or two numbers from 0 to 5; using [0, 0]",
        "data/test.json: o: 7 is not an object; using its defaults",
    };
    // The sizes must agree before the loop, which indexes log.lines() by the length of expected.
    ASSERT_EQ(log.lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(log.lines()[i].text, expected[i]);
}

TEST(Tuning, AValueIsReportedOnceHoweverOftenItIsAskedFor) {
    pb::LogCapture log;
    Tuning t = file(R"({"kinds": {"A": {"speed": "fast"}}})");
    // at() is called afresh in each round, so the record of what was already reported has to
    // outlast the nodes it returns.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.at("kinds").at("A").number("speed", 1, {0, 50}), 1);
    EXPECT_EQ(log.count("data/test.json: kinds.A.speed: \"fast\" is not a number from 0 to 50; "
                        "using 1"),
              1);
    // Together with the count above, this shows that nothing else was logged under another
    // wording.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Tuning, AFileThatIsNoJsonObjectIsOneLineAndEveryValueItsDefault) {
    struct Case {
        const char* text;
        const char* line;
    };
    // Positions count from 1. In the second text the line after the break is a space, "b", a
    // colon, a space and the brace, which puts the brace in column 7. In the last one the byte
    // 0xff cannot occur in UTF-8 and sits right after the opening quote, in column 2.
    const Case cases[] = {
        {"", "data/test.json is not JSON (line 1, column 1); using the built-in values"},
        {"{\"a\": 1,\n \"b\": }",
         "data/test.json is not JSON (line 2, column 7); using the "
         "built-in values"},
        {"[1, 2]", "data/test.json holds [1,2], not an object; using the built-in values"},
        {"\"\xff\"", "data/test.json is not JSON (line 1, column 2); using the built-in values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pb::LogCapture log;
        Tuning t = file(c.text);
        EXPECT_FALSE(t.present());
        EXPECT_EQ(t.number("a", 4, {0, 10}), 4);
        EXPECT_TRUE(t.at("list").elements().empty());
        // Checked after the reads above: they must add no lines of their own to the one from the
        // parse.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.line);
    }
}

TEST(Tuning, AMissingFileNamesItself) {
    pb::LogCapture log;
    Tuning t = Tuning::read("data/no-such-tuning.json");
    EXPECT_FALSE(t.present());
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with position 0 tests for a prefix. The reason inside the brackets is left out of the
    // comparison; the ending is checked separately below.
    EXPECT_EQ(log.lines()[0].text.rfind("data/no-such-tuning.json cannot be read (", 0), 0u)
        << log.lines()[0].text;
    EXPECT_TRUE(log.lines()[0].text.ends_with("); using the built-in values"));
}

}  // namespace
