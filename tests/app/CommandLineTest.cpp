/*
 * Hands lists of arguments to parseCommandLine and checks what comes back: an error text, empty
 * when the arguments are accepted, and the options read from them. Tables of cases pair arguments
 * with a piece of the expected message, so the rest of the wording may change freely. Number
 * limits, text encoding and file paths each have their own test, the paths with a folder of
 * prepared files. The last test damages a valid command line at random and asks only for what must
 * hold for any input: a refusal on one line, or options within their bounds.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Fuzz.h"

using pb::parseCommandLine;

TEST(CommandLine, GoodArgumentsAreUnderstood) {
    auto r = parseCommandLine({"--headless", "--seconds", "2.5", "--seed", "9", "--set",
                               "Coins=int:5000", "--set", "C1value=float:0.5", "--set",
                               "currentMode=str:Deathmatch", "--set", "empty=str:", "--lang", "ru",
                               "--window", "1920x1080", "--state", "s.json"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    // Seconds become frames at 60 to the second: 2.5 gives 150.
    EXPECT_EQ(o.frames, 150u);
    EXPECT_EQ(o.seed, 9u);
    // The sets keep the order in which they were given, so the checks below can go by index.
    ASSERT_EQ(o.sets.size(), 4u);
    EXPECT_EQ(std::get<int>(o.sets[0].value), 5000);
    // 0.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(std::get<float>(o.sets[1].value), 0.5f);
    EXPECT_EQ(std::get<std::string>(o.sets[2].value), "Deathmatch");
    // Nothing after "str:" is a valid empty text, unlike a missing type, which is refused.
    EXPECT_EQ(std::get<std::string>(o.sets[3].value), "");
    EXPECT_EQ(o.windowW, 1920);
    EXPECT_EQ(o.stateFile, "s.json");

    // Without --seconds or --frames a headless run gets 600 frames, which is 10 seconds.
    EXPECT_EQ(parseCommandLine({"--headless"}).options.frames, 600u);  // a bounded default
    auto dump = parseCommandLine({"prefs", "dump", "--data-dir", "/tmp/x"});
    EXPECT_EQ(dump.options.command, pb::Options::Command::PrefsDump);
    EXPECT_EQ(dump.options.dataDir, "/tmp/x");
    EXPECT_EQ(parseCommandLine({"--version"}).options.command, pb::Options::Command::Version);
}

// The number cases show that the whole text must be a number: "12abc" is refused and not read as
// 12. The last case shows that --version does not hide a wrong option after it, and the two before
// it that `prefs dump` takes no option but its folder.
TEST(CommandLine, BadArgumentsGiveAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    for (const Case& c : std::vector<Case>{
             {{"--frames"}, "--frames needs a value"},
             {{"--frames", "0"}, "positive whole number"},
             {{"--frames", "12abc"}, "positive whole number"},
             {{"--seconds", "-1"}, "positive number"},
             {{"--set", "Coins=5"}, "needs a type"},
             {{"--set", "Coins=int:five"}, "not an integer"},
             {{"--set", "=int:5"}, "KEY=int:V"},
             {{"--set", "x=float:nan"}, "not a number"},
             {{"--set", "x=bool:1"}, "unknown type"},
             {{"--lang", "de"}, "en or ru"},
             {{"--window", "big"}, "WIDTHxHEIGHT"},
             {{"--ad-result", "maybe"}, "finished, skipped or failed"},
             {{"--fly"}, "unknown option '--fly'"},
             {{"prefs", "show"}, "unknown prefs command"},
             {{"prefs", "dump", "--headless"}, "only --data-dir"},
             {{"prefs", "dump", "--version"}, "only --data-dir"},
             {{"--version", "--fly"}, "unknown option '--fly'"},
         }) {
        auto r = parseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
    }
}

namespace {

namespace fs = std::filesystem;

// Every number has bounds: a window no game screen exceeds, and runs from one
// frame to a week of play.
TEST(CommandLine, NumbersOutsideTheirBoundsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;  // empty: accepted
    };
    // Most limits are tried on both sides. The window cases break one dimension at a time, so
    // 7681x4320 fails by its width alone and 7680x4321 by its height. 18446744073709551616 is
    // 2^64, one more than 64 bits hold, and must be refused, not wrapped round to 0. 2147483648 is
    // one above the largest int. 3e38 still fits a float and 1e39 does not, yet as seconds 3e38 is
    // an ordinary number that is merely too large, so it gets the message with the limit.
    for (const Case& c : std::vector<Case>{
             {{"--window", "99999x99999"}, "from 320x180 to 7680x4320"},
             {{"--window", "7681x4320"}, "from 320x180 to 7680x4320"},
             {{"--window", "7680x4321"}, "from 320x180 to 7680x4320"},
             {{"--window", "319x180"}, "from 320x180 to 7680x4320"},
             {{"--window", "320x179"}, "from 320x180 to 7680x4320"},
             {{"--window", "-1280x720"}, "WIDTHxHEIGHT"},
             {{"--window", "320x180"}, ""},
             {{"--window", "7680x4320"}, ""},
             {{"--seconds", "0.001"}, "positive number, from 1/60 (one frame)"},
             {{"--seconds", "0"}, "positive number"},
             {{"--seconds", "3e38"}, "604800 (a week of play)"},
             {{"--seconds", "604801"}, "604800 (a week of play)"},
             {{"--seconds", "inf"}, "positive number"},
             {{"--seconds", "nan"}, "positive number"},
             {{"--seconds", "1e999"}, "positive number"},
             {{"--seconds", "604800"}, ""},
             {{"--seconds", "0.016667"}, ""},
             {{"--frames", "0"}, "positive whole number"},
             {{"--frames", "36288001"}, "at most 36288000 (a week of play)"},
             {{"--frames", "18446744073709551616"}, "positive whole number"},
             {{"--frames", "36288000"}, ""},
             {{"--set", "x=int:2147483648"}, "not an integer from -2147483648 to 2147483647"},
             {{"--set", "x=float:1e39"}, "not a number"},
             {{"--set", "x=float:inf"}, "not a number"},
             {{"--set", "x=float:3e38"}, ""},
         }) {
        auto r = parseCommandLine(c.args);
        // Reads the second argument, so each case in this table needs at least two.
        std::string what = c.args[0] + " " + c.args[1];
        if (c.mentions.empty())
            EXPECT_EQ(r.error, "") << what;
        else
            EXPECT_NE(r.error.find(c.mentions), std::string::npos) << what << ": " << r.error;
    }
    // 0.016667 × 60 is 1.00002, which gives one frame. A week is 604800 × 60 = 36288000 frames,
    // the same limit that --frames has.
    EXPECT_EQ(parseCommandLine({"--seconds", "0.016667"}).options.frames, 1u);
    EXPECT_EQ(parseCommandLine({"--seconds", "604800"}).options.frames, 36288000u);
}

TEST(CommandLine, TextsMustBeValidUtf8) {
    // In turn: a byte UTF-8 never uses, a sequence cut off after its first byte, an overlong form,
    // a surrogate, a code point above U+10FFFF, and a zero byte. The last needs its length of 3
    // spelled out, or the string would end after the "a"; it is refused with the same message as
    // the others.
    for (std::string bad :
         {std::string("\xff"), std::string("ab\xc3"), std::string("\xc0\xaf"),
          std::string("\xed\xa0\x80"), std::string("\xf4\x90\x80\x80"), std::string("a\0b", 3)}) {
        auto r = parseCommandLine({"--set", "name=str:" + bad});
        EXPECT_NE(r.error.find("not valid UTF-8"), std::string::npos) << r.error;
        // The key is checked as strictly as the value.
        EXPECT_NE(parseCommandLine({"--set", bad + "=int:1"}).error.find("not valid UTF-8"),
                  std::string::npos);
    }
    // Sequences of two and four bytes pass in keys and values, and the value comes back unchanged.
    auto r = parseCommandLine({"--set", "name=str:Привет 😀", "--set", "Имя=int:1"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(std::get<std::string>(r.options.sets[0].value), "Привет 😀");
}

// Paths are checked before the game starts: what is read must be a readable
// file (and a script must be well formed), what is written must have a folder
// that takes it.
class CommandLinePaths : public testing::Test {
  protected:
    CommandLinePaths() : dir(fs::path(testing::TempDir()) / "parabus-command-line") {
        fs::remove_all(dir);
        fs::create_directories(dir / "folder");
        write("script.txt", "0.5 fire 1\n1 joystick 1 0\n");
        write("nan.txt", "# steering\n0.5 joystick nan nan\n");
        write("file.txt", "not a folder");
    }
    ~CommandLinePaths() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test reads it.
        std::ofstream(dir / name) << text;
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(CommandLinePaths, EveryPathIsCheckedAtStart) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;  // empty: accepted
    };
    // Files to write may already exist, as --record on script.txt shows, but their folder must be
    // there. A data folder may be missing with its parent too, as in new/deeper, so long as no
    // plain file stands in the way. /dev/null exists and still fails, for both reading and
    // writing, because it is not a regular file.
    for (const Case& c : std::vector<Case>{
             {{"--input", at("script.txt")}, ""},
             {{"--input", at("folder")}, "is a folder, not a file"},
             {{"--input", at("missing.txt")}, "does not exist"},
             {{"--input", "/dev/null"}, "is not a regular file"},
             {{"--input", at("nan.txt")}, "input script line 2: joystick X Y, each from -1 to 1"},
             {{"--input", ""}, "--input needs a file"},
             {{"--record", at("new.txt")}, ""},
             {{"--record", at("script.txt")}, ""},
             {{"--record", at("folder")}, "is a folder, not a file"},
             {{"--record", at("missing/new.txt")}, "in a folder that does not exist"},
             {{"--record", at("file.txt/new.txt")}, "which is not a folder"},
             {{"--screenshot", at("shot.png")}, ""},
             {{"--screenshot", at("folder")}, "is a folder, not a file"},
             {{"--screenshot", at("missing/shot.png")}, "in a folder that does not exist"},
             {{"--state", at("s.json")}, ""},
             {{"--state", at("file.txt/s.json")}, "which is not a folder"},
             {{"--state", "/dev/null"}, "is not a regular file"},
             {{"--data-dir", at("folder")}, ""},
             {{"--data-dir", at("new/deeper")}, ""},
             {{"--data-dir", at("file.txt")}, "is not a folder"},
             {{"--data-dir", at("file.txt/inside")}, "is not a folder"},
             {{"prefs", "dump", "--data-dir", at("file.txt")}, "is not a folder"},
         }) {
        auto r = parseCommandLine(c.args);
        std::string what = c.args[0] + " " + c.args[1];
        if (c.mentions.empty()) {
            EXPECT_EQ(r.error, "") << what;
        } else {
            EXPECT_NE(r.error.find(c.mentions), std::string::npos) << what << ": " << r.error;
            // A message has to fit on one line even when it quotes a path or an error inside a
            // script.
            EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        }
    }
    // Both paths were accepted above, so they would exist by now if the check opened the file or
    // made the folder.
    EXPECT_FALSE(fs::exists(dir / "new.txt")) << "checking writes nothing";
    EXPECT_FALSE(fs::exists(dir / "new"));
}

}  // namespace

namespace {

// True for a text that is not empty and has no control characters, so tabs and line breaks both
// fail. The cast matters where char is signed: there the bytes of UTF-8 letters are negative and
// would count as below 0x20.
bool oneLine(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return !s.empty();
}

// Damaged argument vectors: never a crash, and either one plain line saying
// what is wrong, or options whose every number is within its bounds.
TEST(CommandLineFuzz, DamagedArgumentsAreRefusedOnOneLineOrWithinBounds) {
    // A folder of its own, apart from the one the path tests use and delete.
    const fs::path dir = fs::path(testing::TempDir()) / "parabus-command-line-fuzz";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "in.txt") << "0.5 fire 1\n1 joystick 1 0\n+1 tap 0.5 0.5\n";
    const std::vector<std::string> valid = {"--headless",
                                            "--scene",
                                            "Scene",
                                            "--seconds",
                                            "2.5",
                                            "--seed",
                                            "9",
                                            "--set",
                                            "Coins=int:5000",
                                            "--set",
                                            "C1value=float:0.5",
                                            "--set",
                                            "currentMode=str:Deathmatch",
                                            "--lang",
                                            "ru",
                                            "--window",
                                            "1920x1080",
                                            "--input",
                                            (dir / "in.txt").string(),
                                            "--record",
                                            (dir / "out.txt").string(),
                                            "--state",
                                            (dir / "s.json").string(),
                                            "--screenshot",
                                            (dir / "shot.png").string(),
                                            "--data-dir",
                                            (dir / "data").string(),
                                            "--frames",
                                            "120",
                                            "--ad-result",
                                            "skipped",
                                            "--autoplay"};
    // The undamaged arguments must pass first; otherwise each damaged copy could be refused for
    // the same old reason and the loop would prove nothing.
    ASSERT_EQ(parseCommandLine(valid).error, "");
    pbtest::Mutator m(11);
    const int cases = pbtest::fuzzCases(300);
    for (int i = 0; i < cases; ++i) {
        std::vector<std::string> args = valid;
        // One to three changes, each made to the result of the one before.
        int changes = 1 + static_cast<int>(m.below(3));
        for (int k = 0; k < changes && !args.empty(); ++k) {
            size_t at = m.below(args.size());
            // Alters one text, drops one, repeats one at another place, or swaps two. Dropping or
            // moving one shifts the pairs, so an option may take the next option's name as its
            // value.
            switch (m.below(4)) {
                case 0:
                    args[at] = m.mutate(args[at]);
                    break;
                case 1:
                    args.erase(args.begin() + static_cast<long>(at));
                    break;
                case 2:
                    // The inserted text is an element of the same vector, which insert allows.
                    args.insert(args.begin() + static_cast<long>(at), args[m.below(args.size())]);
                    break;
                default:
                    std::swap(args[at], args[m.below(args.size())]);
                    break;
            }
        }
        auto r = parseCommandLine(args);
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        if (!r.error.empty()) {
            EXPECT_TRUE(oneLine(r.error)) << shown << "\n" << r.error;
            // A refusal ends the case: the options are checked only when the arguments were
            // accepted.
            continue;
        }
        const auto& o = r.options;
        // The frame count is optional and may be unset, as when the damage hits the arguments that
        // give it.
        if (o.frames) {
            EXPECT_GE(*o.frames, 1u) << shown;
            EXPECT_LE(*o.frames, pb::kMaxRunFrames) << shown;
        }
        // If either side is set, both must be within bounds, so a window with only a width fails.
        if (o.windowW || o.windowH) {
            EXPECT_TRUE(o.windowW >= pb::kMinWindowW && o.windowW <= pb::kMaxWindowW) << shown;
            EXPECT_TRUE(o.windowH >= pb::kMinWindowH && o.windowH <= pb::kMaxWindowH) << shown;
        }
        for (const auto& s : o.sets)
            if (auto* f = std::get_if<float>(&s.value)) {
                // Infinity and NaN must not get through, whatever the damage made of the number's
                // text.
                EXPECT_TRUE(std::isfinite(*f)) << shown;
            }
        EXPECT_TRUE(o.lang.empty() || o.lang == "en" || o.lang == "ru") << shown;
    }
    // The valid arguments name out.txt for --record, and many damaged copies still do.
    EXPECT_FALSE(fs::exists(dir / "out.txt")) << "checking writes nothing";
    fs::remove_all(dir);
}

}  // namespace
