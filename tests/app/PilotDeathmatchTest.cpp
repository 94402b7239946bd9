#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/Game.h"
#include "app/Pilot.h"
#include "bus/BusController.h"
#include "levels/DeathmatchLevelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "state/PlayerController.h"

namespace {

// `parabus --headless [--autoplay] --seed S --scene NAME --set ...` on a
// fresh installation whose player has seen the opening film (so the game
// service signs in).
std::unique_ptr<pb::Game> game(const std::string& scene, bool autoplay, uint64_t seed,
                               std::vector<pb::Options::Set> sets) {
    pb::Options o;
    o.headless = true;
    o.autoplay = autoplay;
    o.seed = seed;
    o.lang = "en";
    o.scene = scene;
    o.sets = std::move(sets);
    o.sets.push_back({"FilmPlayed", 1});
    return std::make_unique<pb::Game>(o, pb::PreferenceStore::openMemory());
}

}  // namespace

TEST(PilotDeathmatch, PassesFiveWavesAndKeepsTheRecordAndTheAchievement) {
    pb::LogCapture log;
    auto g = game("Scene", true, 1,
                  {{"currentMode", std::string("Deathmatch")}, {"unlockedLevels", 20}});
    pb::Engine& engine = g->engine();
    if (!engine.templates().has("EnemyStandart")) GTEST_SKIP() << "needs the standard enemy";
    pb::Pilot* pilot = engine.system<pb::Pilot>();
    ASSERT_NE(pilot, nullptr);

    // Through six waves, watching each pause between them.
    bool sawPause = false, flewInPauses = true;
    // How much further from the centre school the bus ended a pause than flying straight
    // back at its speed would have left it (never nearer than 1.5: over the school).
    float worstShortfall = 0;
    bool wasBetween = false;
    float lastX = 0, startX = 0, pauseSeconds = 0;
    while (pb::PlayerController::Wave < 7 && !pb::PlayerController::Lost &&
           engine.clock().time() < 600) {
        pb::Loop::runFixed(engine, 1);
        const pb::Pilot::Status& s = pilot->status();
        pb::SceneObject* bus = engine.scene().findWithTag("BUS");
        if (s.betweenWaves) {
            sawPause = true;
            flewInPauses = flewInPauses && s.flying && !s.firing;
            if (bus) lastX = bus->transform().position().x;
            if (!wasBetween) startX = lastX, pauseSeconds = 0;
            pauseSeconds += 1.f / 60;
        } else if (wasBetween && bus) {
            // The pause has just ended: the bus should have flown back about as fast as it
            // can (three seconds do not cross the whole town from an edge).
            float speed = bus->get<pb::BusController>()->Speed;
            float reachable =
                std::max(1.5f, std::abs(startX - -2.3f) - 0.75f * speed * pauseSeconds);
            worstShortfall = std::max(worstShortfall, std::abs(lastX - -2.3f) - reachable);
        }
        wasBetween = s.betweenWaves;
    }
    ASSERT_FALSE(pb::PlayerController::Lost) << "after " << engine.clock().time() << " s";
    nlohmann::json state = g->state();
    EXPECT_GE(state["battle"]["deathmatch"]["wavesPassed"].get<int>(), 5);
    EXPECT_GE(g->store().getInt("maxWavesPassed"), 5);
    pb::Loop::runFixed(engine, 2);  // the service answers on a later frame
    state = g->state();
    EXPECT_TRUE(state["gameService"]["achievements"].contains("Surviver1"));
    EXPECT_GE(state["gameService"]["leaderboards"]["MAXWAVESPASSED"].get<int>(), 5);
    // The pilot kept flying through the pauses and was back over the centre by
    // the time the next wave began.
    EXPECT_TRUE(sawPause);
    EXPECT_TRUE(flewInPauses);
    EXPECT_LE(worstShortfall, 0.f);
    // The kills were the pilot's: enemies died, not only got wiped out.
    EXPECT_GT(g->store().getInt("enemiesKilled"), 10);
}

TEST(RushScene, FiftyFiveSecondsEndWonWithNoEnemyLeft) {
    auto g = game("Rush", false, 1, {});
    pb::Loop::runFixed(g->engine(), 55 * 60);
    nlohmann::json state = g->state();
    ASSERT_TRUE(state.contains("battle"));
    EXPECT_EQ(state["battle"]["Won"], true);
    EXPECT_EQ(state["battle"]["rush"]["levelended"], true);
    EXPECT_EQ(state["battle"]["rush"]["enemiesLeft"], 0);
    EXPECT_GT(state["battle"]["rush"]["explodedAtLimit"].get<int>(), 0);
}
