#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "bus/BusController.h"
#include "levels/campaignLevelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "state/PlayerController.h"

namespace {

// The game as `parabus --headless --autoplay --seed 1 --scene Scene` starts it
// on a fresh installation: the first-run values, the campaign's first level,
// bus 0.
std::unique_ptr<pb::Game> autoplayGame(uint64_t seed) {
    pb::Options o{};
    o.headless = true;
    o.autoplay = true;
    o.seed = seed;
    o.lang = "en";
    o.scene = std::string("Scene");
    return std::make_unique<pb::Game>(o, pb::PreferenceStore::openMemory());
}

}  // namespace

TEST(PilotCampaign, PlaysLevelOneToAWin) {
    pb::LogCapture log;
    auto game = autoplayGame(1);
    pb::Engine& engine = game->engine();
    pb::SceneObject* bus = engine.scene().findWithTag("BUS");
    ASSERT_NE(bus, nullptr);
    // A win means something only once enemies walk and the bomb kills them.
    if (!engine.templates().has("EnemyStandart") || !bus->get<pb::BusController>()->bombManager)
        GTEST_SKIP() << "needs the standard enemy's template and the bomb of bus 0";

    ASSERT_EQ(game->store().getInt("currentLevel"), 1);
    ASSERT_EQ(game->store().getInt("unlockedLevels"), 1);
    double limit = 600;  // game seconds; the level takes a minute or two
    while (!pb::PlayerController::Won && !pb::PlayerController::Lost &&
           engine.clock().time() < limit)
        pb::Loop::runFixed(engine, 60);
    ASSERT_TRUE(pb::PlayerController::Won)
        << "lost: " << pb::PlayerController::Lost << ", after " << engine.clock().time() << " s";

    nlohmann::json state = game->state();
    const nlohmann::json& campaign = state["battle"]["campaign"];
    EXPECT_EQ(campaign["levelended"], true);
    EXPECT_EQ(campaign["enemiesAlive"], 0);
    // Level 1: eight ordinary enemies and a last wave of four, each step of
    // the wave bringing one or two.
    EXPECT_EQ(campaign["ordinarySpawned"], 8);
    EXPECT_GE(campaign["enemiesSpawned"].get<int>(), 12);
    // Every one of them died (by a bomb or against the bus): none was just removed.
    EXPECT_EQ(campaign["enemiesKilled"], campaign["enemiesSpawned"]);
    EXPECT_GE(game->store().getInt("currentStarsOnLevel1"), 1);
    EXPECT_EQ(game->store().getInt("unlockedLevels"), 2);
    EXPECT_EQ(log.count("LEVEL ENDED!"), 1);
}

// Level 20 (shots cost energy): the pilot buys sputniks, flies through the
// coins they drop and wins with at least two schools standing.
TEST(PilotCampaign, PlaysLevelTwentyOnEnergyFromSputniks) {
    pb::Options o{};
    o.headless = true;
    o.autoplay = true;
    o.seed = 1;
    o.lang = "en";
    o.scene = std::string("Scene");
    o.sets.push_back({"currentLevel", 20});
    auto game = std::make_unique<pb::Game>(o, pb::PreferenceStore::openMemory());
    pb::Engine& engine = game->engine();
    if (!engine.templates().has("EnemyStandart"))
        GTEST_SKIP() << "needs the standard enemy's template";
    ASSERT_EQ(game->store().getInt("currentLevel"), 20);
    while (!pb::PlayerController::Won && !pb::PlayerController::Lost && engine.clock().time() < 900)
        pb::Loop::runFixed(engine, 60);
    ASSERT_TRUE(pb::PlayerController::Won) << "after " << engine.clock().time() << " s";
    nlohmann::json state = game->state();
    EXPECT_GE(state["energy"]["sputniksPlaced"].get<int>(), 2);
    EXPECT_GE(state["energy"]["coinsCollected"].get<int>(), 20);
    EXPECT_GT(state["energy"]["spent"].get<int>(), 30);
    EXPECT_GE(game->store().getInt("currentStarsOnLevel20"), 2);
}
