/*
 * Runs deathmatch battles frame by frame and checks which kinds spawn and when, how waves end and
 * pause, and what is recorded. start() comes first in every test: it builds the world, can replace
 * the enemy templates with dummies, refills the schools and loads the battle. until() then drives
 * the frames, while its condition often doubles as a sampler that collects times or peaks. The
 * wave controller and the spawner sit on one scene object, and tests may set their fields or the
 * static wave number directly to reach a situation sooner. Outcomes are read from those fields,
 * the log, the preferences and the game service state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "enemies/IDieable.h"
#include "levels/ContinueButton.h"
#include "levels/DeathmatchLevelController.h"
#include "levels/DeathmatchSpawner.h"
#include "levels/LevelOrganizer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::DeathmatchLevelController;
using pb::DeathmatchSpawner;
using pb::PlayerController;
using Kinds = pb::LevelOrganizer::LevelInfo;

namespace {

// An enemy that stands where it is spawned and never fights: a root tagged
// "Enemy" with a sprite and a logic object that can be killed.
struct Dummy : pb::Component, pb::IDieable {
    bool dead = false;
    // The three flags are ignored. Both ways of killing a dummy go through setIsDead, so both
    // switch its object off.
    void Die(bool, bool, bool) override { setIsDead(true); }
    bool IsDead() const override { return dead; }
    void setIsDead(bool d) override {
        dead = d;
        // This switches off the Logic child that holds the component, not the root tagged "Enemy".
        // Setting dead back to false does not switch it on again.
        if (d) object().setActive(false);
    }
};

std::vector<pb::Options::Set> deathmatch(int unlocked, std::vector<pb::Options::Set> more = {}) {
    std::vector<pb::Options::Set> sets = {{"currentMode", std::string("Deathmatch")},
                                          {"unlockedLevels", unlocked}};
    sets.insert(sets.end(), more.begin(), more.end());
    return sets;
}

class DeathmatchTest : public ::testing::Test {
  protected:
    // The battle scene in deathmatch. With `dummies`, every kind's template
    // is a harmless stand-in named after the kind, so a run lasts as long as
    // a test needs; otherwise the kinds that exist are the real ones.
    void start(int unlocked, bool dummies, std::vector<pb::Options::Set> more = {}) {
        pbtest::TestWorld::Config c;
        c.sets = deathmatch(unlocked, std::move(more));
        // Destroys the old world before the new one is built. Assigning alone would construct the
        // second while the first was still alive.
        w.reset();
        w = std::make_unique<pbtest::TestWorld>(c);
        if (dummies)
            for (int kind = 0; kind < Kinds::All; ++kind) {
                std::string name(Kinds::nameOf(kind));
                // The templates go in before the scene is loaded, so the battle starts with them.
                // The name is captured by value because the function outlives this pass of the
                // loop.
                w->engine().templates().add(name, [name](pb::Scene& s) -> pb::SceneObject& {
                    pb::SceneObject& root = s.create(name);
                    root.tag = "Enemy";
                    // The starting order of 2 is the base that the drawing order test expects for
                    // the first enemy.
                    root.add<pb::SpriteRenderer>().setOrderInLayer(2);
                    pb::SceneObject& logic = s.create("Logic", &root);
                    logic.tag = "logic";
                    logic.add<Dummy>();
                    return root;
                });
            }
        // School health is static, so damage left by an earlier test is cleared before the battle
        // loads.
        PlayerController::SetFullHpSchool();
        // A failed assertion here returns from start() only; the calling test carries on.
        ASSERT_TRUE(w->engine().loadSceneNow("Scene"));
    }
    // The object is looked up at each call and dereferenced unchecked, so a battle must be loaded.
    // References taken from these helpers do not survive another start().
    pb::SceneObject& holder() { return *w->scene().find("DMController"); }
    DeathmatchLevelController& waves() { return *holder().get<DeathmatchLevelController>(); }
    DeathmatchSpawner& spawner() { return *holder().get<DeathmatchSpawner>(); }
    std::vector<pb::SceneObject*> enemies() { return w->scene().findAllWithTag("Enemy"); }
    // Frame by frame until `done` holds or `seconds` of game time have passed.
    template <class F>
    bool until(F done, double seconds) {
        // One second is 60 frames, so a limit of 2 checks up to 120 frames. The condition is
        // tested before each frame and once more after the last; if it holds at once, no frame
        // runs.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            w->frames(1);
        }
        return done();
    }
    bool untilWave(int wave, double seconds) {
        // A wave already reached counts too, so the call then returns without running a frame.
        return until([&] { return PlayerController::Wave >= wave; }, seconds);
    }
    nlohmann::json service() { return w->game().state()["gameService"]; }

    std::unique_ptr<pbtest::TestWorld> w;
};

}  // namespace

TEST_F(DeathmatchTest, TiersFollowTheUnlockedLevels) {
    struct Case {
        int unlocked;
        std::vector<std::string> easy, medium, hard;
    };
    // The lists are compared in order. Each longer list begins with the one for fewer unlocked
    // levels, so new kinds join at the end of their tier.
    const std::vector<Case> cases = {
        {7, {"EnemyStandart", "SchoolBoy"}, {"EnemyBig", "EnemyHimichka"}, {}},
        {18,
         {"EnemyStandart", "SchoolBoy", "EnemyKarlson"},
         {"EnemyBig", "EnemyHimichka", "EnemyInformatik"},
         {"EnemyFizik"}},
        {40,
         {"EnemyStandart", "SchoolBoy", "EnemyKarlson", "SchoolBoyFat", "EnemyKrasotka"},
         {"EnemyBig", "EnemyHimichka", "EnemyInformatik", "EnemyKachok", "EnemyVeteran",
          "EnemyFizruk"},
         {"EnemyFizik", "EnemyDirector"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        start(c.unlocked, true);
        // The tiers are read after the first frame of the battle, not straight after loading.
        w->frames(1);
        EXPECT_EQ(spawner().EasyEnemies, c.easy);
        EXPECT_EQ(spawner().MediumEnemies, c.medium);
        EXPECT_EQ(spawner().HardEnemies, c.hard);
        EXPECT_TRUE(w->log().contains("campaignLevel = " + std::to_string(c.unlocked) +
                                      " => allowed enemies = 0"));
    }
}

TEST_F(DeathmatchTest, BelowEighteenEveryHardDrawTakesAMediumKind) {
    start(7, true);
    w->frames(1);
    // Wave 8 on: three draws in eight of the ordinary pattern are hard.
    PlayerController::Wave = 8;
    std::set<std::string> seen;
    // Many draws are needed because the kinds are picked at random: a hard kind that slipped in
    // only now and then should still turn up in 300 rounds.
    for (int i = 0; i < 300; ++i) {
        spawner().SpawnRandomly();
        // Waits out the 1.5 s delay between the ordinary pattern and its enemy.
        w->step(1.5);
        for (pb::SceneObject* e : enemies()) {
            // Enemies from the right carry the suffix "Right", which is cut so both sides count as
            // one kind: "EnemyBigRight" has 13 characters, the suffix starts at 8, and "EnemyBig"
            // remains.
            std::string name =
                e->name.substr(0, e->name.rfind("Right") == e->name.size() - 5 ? e->name.size() - 5
                                                                               : e->name.size());
            seen.insert(name);
            w->scene().destroy(e);
        }
        // The wave must not end while we look.
        waves().secondsPassed = 0;
        waves().startTime = static_cast<float>(w->engine().clock().time());
    }
    EXPECT_EQ(seen,
              (std::set<std::string>{"EnemyStandart", "SchoolBoy", "EnemyBig", "EnemyHimichka"}));
}

TEST_F(DeathmatchTest, WaveOneBringsSingleOrdinaryEnemiesOnePerTick) {
    start(40, true);
    std::vector<double> spawnedAt;
    size_t seen = 0;
    ASSERT_TRUE(until(
        [&] {
            auto all = enemies();
            // Only enemies beyond the highest count so far get a time, so each is recorded once,
            // in the frame it first appears. Keeping the maximum stops a later drop in the list
            // from recording old ones again.
            for (size_t i = seen; i < all.size(); ++i)
                spawnedAt.push_back(w->engine().clock().time());
            seen = std::max(seen, all.size());
            return PlayerController::Wave > 1;
        },
        50));
    // Every tick of wave 1 played the ordinary pattern ("0"), and each
    // brought one enemy at an edge point, without the appear effect.
    int ordinary = w->log().count("0");
    // With at most 4 s between ticks, a wave of 45 s has room for at least 11, so 10 leaves a
    // little slack.
    EXPECT_GE(ordinary, 10);
    for (const char* other : {"1", "2", "3"})
        EXPECT_EQ(w->log().count(other), 0) << other;
    EXPECT_EQ(static_cast<int>(spawnedAt.size()), ordinary);
    // First tick at 0.05 s, then 1.5 s of the pattern's delay.
    ASSERT_FALSE(spawnedAt.empty());
    EXPECT_NEAR(spawnedAt.front(), 1.55, 0.05);
    for (size_t i = 1; i < spawnedAt.size(); ++i) {
        // The tolerance of 0.05 s is three frames, since times are sampled once per frame.
        EXPECT_GE(spawnedAt[i] - spawnedAt[i - 1], 3.5 - 0.05);
        EXPECT_LE(spawnedAt[i] - spawnedAt[i - 1], 4 + 0.05);
    }
}

TEST_F(DeathmatchTest, WaveTimerNeverReachesSixty) {
    start(7, true);
    // The longest wave of the rules is 59 seconds ...
    w->frames(1);
    PlayerController::Wave = 4;
    spawner().CalculateLengthOfLevelInSeconds();
    EXPECT_EQ(spawner().LengthOfLevelInSeconds, 59);
    // ... and a wave set longer than the timer's wrap is never cleared.
    spawner().LengthOfLevelInSeconds = 70;
    float highest = 0;
    // The condition never holds, so this runs the full 150 s just to sample the timer. That is
    // long enough for it to wrap twice, and the result of until() is not needed.
    until(
        [&] {
            highest = std::max(highest, waves().secondsPassed);
            return false;
        },
        150);
    EXPECT_LT(highest, 60.f);
    // The peak must also come close to the wrap, which shows that the timer really ran and was not
    // merely stuck low.
    EXPECT_GT(highest, 59.f);
    EXPECT_EQ(PlayerController::Wave, 4);
    EXPECT_EQ(w->log().count("ADDING WAVE!!!!!!!!!!!!!!!"), 0);
}

TEST_F(DeathmatchTest, WaveLengthsAndThePauseBetweenWaves) {
    start(7, true);
    std::vector<double> clearedAt;
    int wave = 1;
    ASSERT_TRUE(until(
        [&] {
            // Reads the wave once a frame and notes the time at each change, so a time can be late
            // by a frame.
            if (PlayerController::Wave != wave) clearedAt.push_back(w->engine().clock().time());
            wave = PlayerController::Wave;
            return wave >= 5;
        },
        45 + 50 + 55 + 59 + 4 * 3 + 2));
    ASSERT_EQ(clearedAt.size(), 4u);
    // Each wave lasts its length after the 3-second pause before it.
    double expected[] = {45, 45 + 3 + 50, 45 + 3 + 50 + 3 + 55, 45 + 3 + 50 + 3 + 55 + 3 + 59};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(clearedAt[i], expected[i], 0.1) << "wave " << i + 1;
    // Wave 1 starts without this line, and the run stops as wave 4 is cleared, so only waves 2, 3
    // and 4 log a start against four ends.
    EXPECT_EQ(w->log().count("WAVE STARTED!"), 3);
    EXPECT_EQ(w->log().count("WAVE ENDED!"), 4);
    EXPECT_EQ(w->log().count("ENEMIES ALIVE: 0"), 4);
}

TEST_F(DeathmatchTest, PauseRepairsTheSchoolsAndShowsTheBanner) {
    start(7, true);
    // Wave 1 lasts 45 s, which leaves one second to spare. The wave number rises when the pause
    // begins, not when it ends.
    ASSERT_TRUE(untilWave(2, 46));
    // Damage is set during the pause, before the repair at its end. The repair adds 0.1 and stops
    // at full health: 0.5 becomes 0.6, 0.95 becomes 1, and the untouched centre stays at 1.
    PlayerController::leftHP = 0.5f;
    PlayerController::rightHP = 0.95f;
    ASSERT_TRUE(until([&] { return !waves().levelended; }, 4));
    EXPECT_FLOAT_EQ(PlayerController::leftHP, 0.6f);
    EXPECT_FLOAT_EQ(PlayerController::rightHP, 1.f);
    EXPECT_FLOAT_EQ(PlayerController::centerHP, 1.f);
    pb::SceneObject* banner = w->scene().find("WaveBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    EXPECT_EQ(banner->get<pb::Text>()->text, "WAVE 2!");
    EXPECT_EQ(w->scene().find("LevelLabel")->get<pb::Text>()->text, "WAVE 2");
    EXPECT_EQ(spawner().LengthOfLevelInSeconds, 50);
}

TEST_F(DeathmatchTest, TheRecordIsKeptAndPostedAsTheWaveIsCleared) {
    start(7, true, {{"FilmPlayed", 1}});
    ASSERT_TRUE(untilWave(2, 46));
    EXPECT_TRUE(DeathmatchLevelController::newRecordSet);
    // The wave number runs one ahead of the waves passed: reaching wave 2 means one was cleared.
    EXPECT_EQ(w->prefs().getInt("maxWavesPassed"), 1);
    w->frames(2);  // the service answers on a later frame
    EXPECT_EQ(service()["leaderboards"]["MAXWAVESPASSED"], 1);
    ASSERT_TRUE(untilWave(3, 60));
    EXPECT_EQ(w->prefs().getInt("maxWavesPassed"), 2);
    w->frames(2);
    EXPECT_EQ(service()["leaderboards"]["MAXWAVESPASSED"], 2);
}

TEST_F(DeathmatchTest, AStoredBestNotBeatenStaysAndSetsNoRecord) {
    start(7, true, {{"FilmPlayed", 1}, {"maxWavesPassed", 3}});
    // One cleared wave is below the stored 3, so neither the preference nor the record flag may
    // change.
    ASSERT_TRUE(untilWave(2, 46));
    EXPECT_FALSE(DeathmatchLevelController::newRecordSet);
    EXPECT_EQ(w->prefs().getInt("maxWavesPassed"), 3);
}

TEST_F(DeathmatchTest, SurviverOneAfterTheFifthWaveAndAgainAfterLaterOnes) {
    start(7, true, {{"FilmPlayed", 1}});
    // Reaching wave 5 means only four waves are cleared, one too few for the achievement.
    ASSERT_TRUE(untilWave(5, 45 + 50 + 55 + 59 + 12));
    w->frames(2);
    EXPECT_FALSE(service()["achievements"].contains("Surviver1"));
    // Every request is answered with one line.
    int before = w->log().count("Unlocked new achievement");
    ASSERT_TRUE(untilWave(6, 63));
    w->frames(2);
    EXPECT_TRUE(service()["achievements"].contains("Surviver1"));
    EXPECT_EQ(w->log().count("Unlocked new achievement"), before + 1);
    for (int wave = 7; wave <= 8; ++wave) {
        // 63 s covers the pause of 3 s and the longest wave of 59 s, with one to spare.
        ASSERT_TRUE(untilWave(wave, 63));
        w->frames(2);
        // Every further cleared wave asks again although the achievement is already unlocked:
        // reaching wave 7 makes it before + 2, wave 8 before + 3.
        EXPECT_EQ(w->log().count("Unlocked new achievement"), before + wave - 5) << wave;
    }
    EXPECT_FALSE(service()["achievements"].contains("Surviver2"));
    EXPECT_EQ(waves().timesPassed, 7);
    // With no school touched, every wave was undamaged.
    EXPECT_EQ(waves().timesUndamaged, 7);
    EXPECT_EQ(w->prefs().getInt("MissionSecondValue"), 1);
    EXPECT_EQ(w->prefs().getInt("MissionThirdValue"), 1);
}

TEST_F(DeathmatchTest, EnemiesLeftAtTheEndOfAWaveAreWipedOutNotKilled) {
    // The real kinds: the standard enemy and the pupil walk and fight.
    start(7, false);
    if (!w->engine().templates().has("EnemyStandart")) GTEST_SKIP() << "needs the standard enemy";
    // Taken before any fighting, so that a reward paid for the wiped enemies would show up as a
    // difference.
    int coins = w->prefs().getInt("Coins");
    int xp = w->prefs().getInt("currentXP");
    // At least one enemy must have lived, or the wipe would have nothing to prove.
    ASSERT_TRUE(until([&] { return waves().EnemiesAlive > 0; }, 10));
    ASSERT_TRUE(until([&] { return waves().levelended; }, 46));
    EXPECT_EQ(waves().EnemiesAlive, 0);
    EXPECT_EQ(w->prefs().getInt("enemiesKilled"), 0);
    EXPECT_EQ(w->prefs().getInt("MissionFirstValue"), 0);
    EXPECT_EQ(w->prefs().getInt("Coins"), coins);
    // Only the wave's own experience.
    EXPECT_EQ(w->prefs().getInt("currentXP"), xp + 20);
    EXPECT_GE(w->log().countPrefix("BloodSplash"), 0);
    // The living count drops to zero at once, but the objects are looked for only after another
    // frame.
    w->frames(1);
    EXPECT_TRUE(w->scene().findAllWithTag("logic").empty());
    EXPECT_TRUE(enemies().empty());
    EXPECT_TRUE(w->log().contains("ENEMIES ALIVE: 0"));
}

TEST_F(DeathmatchTest, AtMostEightEnemiesLiveAtOnce) {
    start(7, false);
    if (!w->engine().templates().has("EnemyStandart")) GTEST_SKIP() << "needs the standard enemy";
    w->frames(1);
    pb::Vec3 left{-20.7f, -4.4f, 0}, right{15.8f, -4.4f, 0};
    // All twelve are requested within one frame. The overall count takes in every request, while
    // the living are held at eight.
    for (int i = 0; i < 12; ++i)
        spawner().CreateEnemy("EnemyStandart", left, right, false);
    EXPECT_EQ(waves().EnemiesAlive, 8);
    EXPECT_EQ(spawner().overallAmountOfEnemies, 12);
    w->frames(1);
    EXPECT_EQ(w->scene().findAllWithTag("logic").size(), 8u);
}

TEST_F(DeathmatchTest, MissingKindsLogOneLineAndSpawnNothing) {
    start(7, false);
    w->frames(1);
    pb::Vec3 at{};
    // Drops earlier lines, so the count of one below belongs to this call alone.
    w->log().clear();
    spawner().CreateEnemy("EnemyKarlson", at, at, false);
    EXPECT_EQ(w->log().count("NO ENEMY TEMPLATE FOR EnemyKarlson"), 1);
    // A failed spawn must leave both counters alone, or it would use up one of the eight places.
    EXPECT_EQ(waves().EnemiesAlive, 0);
    EXPECT_EQ(spawner().overallAmountOfEnemies, 0);
}

TEST_F(DeathmatchTest, LaterEnemiesDrawInFrontAndCloseOnesAppearWithTheEffect) {
    start(7, true);
    w->frames(1);
    pb::Vec3 a{-13.5f, -4.4f, 0}, b{8.7f, -4.4f, 0};
    spawner().CreateEnemy("EnemyStandart", a, b, true);
    spawner().CreateEnemy("EnemyStandart", a, b, true);
    auto all = enemies();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->get<pb::SpriteRenderer>()->orderInLayer(), 2);
    // The second enemy sits 300 layers above the first: 2 + 300 = 302.
    EXPECT_EQ(all[1]->get<pb::SpriteRenderer>()->orderInLayer(), 302);
    for (pb::SceneObject* e : all) {
        // The spawner picks the side, so the test accepts either and reads it from the name: on
        // the right the enemy stands at b and is turned by 180 degrees, on the left it stands at a
        // unturned.
        bool right = e->name.ends_with("Right");
        EXPECT_FLOAT_EQ(e->transform().position().x, right ? 8.7f : -13.5f);
        EXPECT_FLOAT_EQ(e->transform().localEuler().y, right ? 180.f : 0.f);
    }
    EXPECT_NE(w->scene().find("EnemyHitDust"), nullptr);
}

TEST_F(DeathmatchTest, ALostRunGoesToTheDeathmatchResults) {
    start(7, true);
    ASSERT_TRUE(until([&] { return waves().EnemiesAlive > 0; }, 5));
    // Dummies never attack, so the defeat is staged through the school health, the flag and the
    // camera call.
    PlayerController::centerHP = 0.001f;
    PlayerController::Lost = true;
    w->scene().findWithTag("cameraFollow")->get<pb::CameraFollow>()->ifPlayerLostDeathMatch();
    EXPECT_TRUE(until([] { return pb::ContinueButton::FinalMenuIsStarted; }, 3));
    // Nothing more spawns or counts once the run is lost.
    int spawned = spawner().overallAmountOfEnemies;
    // Ten seconds would hold at least two spawn ticks of a running wave, so an unchanged count
    // shows that spawning has stopped.
    w->step(10);
    EXPECT_EQ(spawner().overallAmountOfEnemies, spawned);
    EXPECT_EQ(PlayerController::Wave, 1);
}
