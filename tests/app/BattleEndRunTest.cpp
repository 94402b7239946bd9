/*
 * Runs battles to their end in a headless game set up as the command line would set it up, then
 * checks how the end was settled. A helper builds the game on an in-memory store, another steps it
 * by a fixed number of frames, and the tests read Game::state(), the engine's clock and scene, and
 * PlayerController's static flags. One table of advert outcomes drives both the fallen school and
 * the destroyed bus. The tests with autoplay leave the playing to the pilot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Pilot.h"
#include "bus/BusController.h"
#include "levels/SecondChanceButton.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "state/PlayerController.h"

namespace {

// The game as the command line starts it: headless, a fresh store, seed 1.
std::unique_ptr<pb::Game> game(int level, const std::string& adResult, bool offline,
                               bool autoplay = false) {
    pb::Options o;
    o.headless = true;
    o.autoplay = autoplay;
    o.seed = 1;
    o.lang = "en";
    o.scene = "Scene";
    o.adResult = adResult;
    o.offline = offline;
    // Level 1 sets nothing, so the game starts from the first-run values of an empty store. A
    // later level is unlocked as well as chosen.
    if (level > 1) o.sets = {{"currentLevel", level}, {"unlockedLevels", level}};
    // This goes through a static call and not through the Game, so it is done for each new game
    // before the battle is built.
    pb::PlayerController::SetFullHpSchool();
    return std::make_unique<pb::Game>(o, pb::PreferenceStore::openMemory());
}

// Counts frames, 60 to a second, and not clock time: 0.5 gives 30 frames, 7.5 gives 450. Frames go
// on running while the game clock is frozen, which the advert test needs.
void seconds(pb::Game& g, double s) {
    pb::Loop::runFixed(g.engine(), static_cast<uint64_t>(s * 60));
}

// How the advert ends and whether the battle goes on after it. Being offline outweighs the result:
// the last row has "finished" but no chance is offered and the battle is lost.
struct Outcome {
    const char* name;
    std::string adResult;
    bool offline;
    bool saved;
};
const Outcome kOutcomes[] = {{"watched", "finished", false, true},
                             {"skipped", "skipped", false, false},
                             {"offline", "finished", true, false}};

}  // namespace

TEST(BattleEndRun, AutoplayOnAFreshStoreShowsTheResultsOfLevelOneWithItsStarsPaid) {
    auto g = game(1, "", false, true);
    seconds(*g, 120);
    nlohmann::json s = g->state();
    ASSERT_EQ(s["battle"]["Won"], true);
    EXPECT_EQ(s["results"]["shown"], true);
    EXPECT_EQ(s["results"]["starsPlayed"], true);
    int stars = s["results"]["stars"];
    EXPECT_GE(stars, 1);
    EXPECT_EQ(s["results"]["coinsPaid"], stars * 100) << "a first win pays every star";
    // A lower bound, since the stored total may hold coins beyond those paid for stars.
    EXPECT_GE(s["prefs"]["Coins"]["value"].get<int>(), stars * 100);
    EXPECT_EQ(s["prefs"]["gotPriceStar1Level1"]["value"], "true");
    EXPECT_EQ(s["secondChance"]["offered"], false);
}

TEST(BattleEndRun, LevelTenLeftToTheEnemiesWhenTheCentreSchoolFalls) {
    for (const Outcome& o : kOutcomes) {
        SCOPED_TRACE(o.name);
        pb::LogCapture log;
        auto g = game(10, o.adResult, o.offline);
        // No input at all: the enemies walk in and beat the schools.
        for (int i = 0; i < 600 && !log.contains("destroyed Center"); ++i)
            seconds(*g, 0.5);
        // The wait above ends at the message or after 600 steps of half a second, 300 game
        // seconds. This tells a battle that never got there from a wrong outcome.
        ASSERT_TRUE(log.contains("destroyed Center"));
        seconds(*g, 0.5);
        nlohmann::json s = g->state();
        EXPECT_EQ(s["secondChance"]["offered"], !o.offline);
        EXPECT_EQ(s["secondChance"]["open"], false);
        EXPECT_FALSE(g->engine().clock().frozen()) << "the game is never left stopped";
        EXPECT_EQ(s["battle"]["Lost"], !o.saved);
        if (o.saved) {
            EXPECT_FLOAT_EQ(s["battle"]["centerHP"].get<float>(), 0.8f);
            // The clock must gain over 4 of the 5 seconds run; one still stopped by the advert
            // would gain none.
            double before = g->engine().clock().time();
            seconds(*g, 5);
            EXPECT_GT(g->engine().clock().time(), before + 4) << "the battle goes on";
            EXPECT_FALSE(pb::PlayerController::Lost);
        }
        if (!o.offline) {
            EXPECT_EQ(s["secondChance"]["for"], "school");
        }
    }
}

TEST(BattleEndRun, LevelTenWithTheBusDestroyed) {
    for (const Outcome& o : kOutcomes) {
        SCOPED_TRACE(o.name);
        auto g = game(10, o.adResult, o.offline);
        seconds(*g, 2);
        pb::SceneObject* busObject = g->engine().scene().findWithTag("BUS");
        ASSERT_NE(busObject, nullptr);
        auto* bus = busObject->get<pb::BusController>();
        // One more than the full health, so a single hit is enough.
        bus->takeDamage(bus->MaxHealth + 1);
        seconds(*g, 0.5);
        nlohmann::json s = g->state();
        EXPECT_EQ(s["secondChance"]["offered"], !o.offline);
        EXPECT_FALSE(g->engine().clock().frozen());
        EXPECT_EQ(pb::PlayerController::Lost, !o.saved);
        EXPECT_EQ(g->engine().scene().findWithTag("PLAYER") != nullptr, o.saved);
        // The bus is looked at again only when it was saved; the pointer was taken before the hit.
        if (o.saved) {
            EXPECT_FLOAT_EQ(bus->Health, bus->MinHealth);
        }
        if (!o.offline) {
            EXPECT_EQ(s["secondChance"]["for"], "bus");
        }
    }
}

TEST(BattleEndRun, ThePilotTakesTheSecondChanceAndWatchesTheAdvertCardToItsEnd) {
    pb::LogCapture log;
    auto g = game(10, "", false, true);
    seconds(*g, 2);
    auto* bus = g->engine().scene().findWithTag("BUS")->get<pb::BusController>();
    bus->takeDamage(bus->MaxHealth + 1);
    seconds(*g, 1);
    EXPECT_NE(g->engine().scene().find("AdvertCard"), nullptr) << "the game's own advert";
    EXPECT_TRUE(g->engine().clock().frozen());
    // The clock is frozen here, but these 450 frames still carry the card to its end.
    seconds(*g, 7.5);
    EXPECT_EQ(g->engine().scene().find("AdvertCard"), nullptr);
    nlohmann::json s = g->state();
    EXPECT_EQ(s["secondChance"]["outcome"], "watched");
    EXPECT_EQ(s["ads"]["finished"], 1);
    EXPECT_FLOAT_EQ(bus->Health, bus->MinHealth);
    EXPECT_FALSE(g->engine().clock().frozen());
    EXPECT_FALSE(pb::PlayerController::Lost);
}

TEST(BattleEndRun, ThePilotToldToGoOnPressesContinueAndPlaysTheNextLevel) {
    auto g = game(1, "", false, true);
    auto* pilot = g->engine().system<pb::Pilot>();
    ASSERT_NE(pilot, nullptr);
    // Copied, changed in one flag and set back, so the pilot's other settings stay as they were.
    pb::Pilot::Settings settings = pilot->settings();
    settings.continueAfterResults = true;
    pilot->setSettings(settings);
    // Long enough to win level 1, press continue and enter level 2, whose start clears the win and
    // the results.
    seconds(*g, 90);
    EXPECT_EQ(g->store().getInt("currentLevel"), 2);
    EXPECT_FALSE(pb::PlayerController::Won) << "level 2 is being played";
    EXPECT_EQ(g->state()["results"]["shown"], false);
}
