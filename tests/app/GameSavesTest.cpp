#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "platform/store/StoreFiles.h"
#include "support/TestWorld.h"

using pbtest::TestWorld;
using namespace storetest;

// Stored text is whatever bytes the file held: the --state summary and
// `prefs dump` write it with the bad bytes replaced instead of stopping.
TEST(GameSaves, StateAndPrefsDumpWriteTextThatIsNotUtf8) {
    TestWorld::Config config;
    config.store = TestWorld::storeWith({{"FirstTime10", 1},
                                         {"FirstTime11", 1},
                                         {"name", std::string("\xc3\x28")},
                                         {std::string("key\xff"), std::string("ok")}});
    TestWorld world(config);
    std::string dump;
    EXPECT_NO_THROW(dump = pb::Game::prefsJson(world.prefs()).dump(2));
    EXPECT_NE(dump.find("\xef\xbf\xbd("), std::string::npos);

    TempDir dir;
    std::string file = dir.file("state.json");
    ASSERT_TRUE(world.game().writeState(file));
    std::ifstream in(file);
    nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ(state["prefs"]["name"]["value"], "\xef\xbf\xbd(");
    EXPECT_EQ(state["prefs"]["key\xef\xbf\xbd"]["value"], "ok");
}

// The last good copy follows the game: every scene load brings it up to date,
// and so does the end of the run.
TEST(GameSaves, EverySceneLoadAndTheExitRefreshTheLastGoodCopy) {
    TempDir dir;
    pb::Options o;
    o.headless = true;
    o.seed = 1;
    o.scene = "Empty";
    o.mute = true;
    o.dataDir = dir.path.string();
    const std::string copy = pb::Game::storePath(o.dataDir) + ".bak";
    {
        pb::Game game(o);
        ASSERT_TRUE(game.store().persistent());
        // The first scene of the run already copied the first-run values.
        EXPECT_EQ(rowOnDisk(copy, "FirstTime10"), "integer:1");
        game.store().setInt("probe", 1);
        ASSERT_TRUE(game.engine().loadSceneNow("Empty"));
        EXPECT_EQ(rowOnDisk(copy, "probe"), "integer:1");
        game.store().setInt("probe", 2);
    }
    EXPECT_EQ(rowOnDisk(copy, "probe"), "integer:2");
}
