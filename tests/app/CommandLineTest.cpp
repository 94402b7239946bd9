#include <gtest/gtest.h>

#include "app/CommandLine.h"

using pb::parseCommandLine;

TEST(CommandLine, GoodArgumentsAreUnderstood) {
    auto r = parseCommandLine({"--headless", "--seconds", "2.5", "--seed", "9", "--set",
                               "Coins=int:5000", "--set", "C1value=float:0.5", "--set",
                               "currentMode=str:Deathmatch", "--set", "empty=str:", "--lang", "ru",
                               "--window", "1920x1080", "--state", "s.json"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 150u);
    EXPECT_EQ(o.seed, 9u);
    ASSERT_EQ(o.sets.size(), 4u);
    EXPECT_EQ(std::get<int>(o.sets[0].value), 5000);
    EXPECT_EQ(std::get<float>(o.sets[1].value), 0.5f);
    EXPECT_EQ(std::get<std::string>(o.sets[2].value), "Deathmatch");
    EXPECT_EQ(std::get<std::string>(o.sets[3].value), "");
    EXPECT_EQ(o.windowW, 1920);
    EXPECT_EQ(o.stateFile, "s.json");

    EXPECT_EQ(parseCommandLine({"--headless"}).options.frames, 600u);  // a bounded default
    auto dump = parseCommandLine({"prefs", "dump", "--data-dir", "/tmp/x"});
    EXPECT_EQ(dump.options.command, pb::Options::Command::PrefsDump);
    EXPECT_EQ(dump.options.dataDir, "/tmp/x");
}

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
         }) {
        auto r = parseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
    }
}
