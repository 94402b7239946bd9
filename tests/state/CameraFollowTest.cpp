#include <gtest/gtest.h>

#include "bus/BusController.h"
#include "levels/School.h"
#include "platform/audio/AudioSource.h"
#include "services/AudioManager.h"
#include "services/PlayGamesManager.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::CameraFollow;
using pb::Vec3;
using pbtest::TestWorld;

TEST(CameraFollow, StaysInsideItsBoundsAboveEightAtOnceAndLowEasesDown) {
    TestWorld w(TestWorld::battle({{"currentLevel", 3}}));
    auto& camera = w.on<CameraFollow>("cameraFollow");
    pb::SceneObject& bus = w.tagged("BUS");
    w.step(0.2);
    // The bus is held in place by code here; only the camera is watched.
    auto placeBus = [&](Vec3 p) {
        bus.transform().setPosition(p);
        camera.UpdatePosition();
    };
    struct Case {
        Vec3 bus;
        float x, y;  // where the camera ends
    };
    for (Case c : {Case{{-30, 5, 0}, -10, 5}, Case{{12, 5, 0}, 5, 5}, Case{{0, 9.5f, 0}, 0, 8},
                   Case{{-4, 1, 0}, -4, -1}}) {
        for (int i = 0; i < 600; ++i)
            placeBus(c.bus);
        EXPECT_NEAR(camera.transform().position().x, c.x, 1e-3);
        EXPECT_NEAR(camera.transform().position().y, c.y, 1e-3);
    }
    // Above 8 the camera sits at 8 at once, with no easing.
    camera.transform().setPosition({0, 2, 0});
    placeBus({0, 12, 0});
    EXPECT_NEAR(camera.transform().position().y, 8, 1e-4);
}

TEST(CameraFollow, WinningTheFurthestLevelUnlocksTheNextAndItsAchievement) {
    struct Case {
        int level, unlocked;
        int unlockedAfter;
        const char* achievement;  // nullptr: none
    };
    for (Case c : {Case{1, 1, 2, "Beginning"}, Case{40, 40, 41, "PRO"}, Case{7, 12, 12, nullptr},
                   Case{20, 20, 21, "Skilled"}}) {
        SCOPED_TRACE(c.level);
        // "FilmPlayed" signs in to the game service, which records the achievements.
        TestWorld w(TestWorld::battle(
            {{"currentLevel", c.level}, {"unlockedLevels", c.unlocked}, {"FilmPlayed", 1}}));
        w.step(0.2);
        // The sign-in reports what the levels already won show; the win adds its own.
        auto before = pb::PlayGamesManager::stateJson()["achievements"];
        if (c.achievement) {
            EXPECT_FALSE(before.contains(c.achievement));
        }
        pb::PlayerController::leftHP = pb::PlayerController::centerHP = 1;
        pb::PlayerController::rightHP = 0;
        w.on<CameraFollow>("cameraFollow").ifPlayerWon();
        pb::PlayerController::Won = true;
        w.step(0.2);
        EXPECT_TRUE(w.log().contains("IF PLAYER WON!!!"));
        EXPECT_EQ(w.prefs().getInt("unlockedLevels"), c.unlockedAfter);
        EXPECT_EQ(w.prefs().getInt("currentStarsOnLevel" + std::to_string(c.level)), 2);
        auto achievements = pb::PlayGamesManager::stateJson()["achievements"];
        EXPECT_EQ(achievements.size(), before.size() + (c.achievement ? 1u : 0u));
        if (c.achievement) {
            EXPECT_TRUE(achievements.contains(c.achievement));
        }
        // Three seconds of victory, then the results.
        w.step(3.2);
        EXPECT_FALSE(w.on<CameraFollow>("cameraFollow").beforeMenu);
    }
}

TEST(CameraFollow, LosingACampaignBattleFadesAndReloadsTheLevel) {
    TestWorld w(TestWorld::battle({{"currentLevel", 5}}));
    auto& camera = w.on<CameraFollow>("cameraFollow");
    pb::PlayerController::Lost = true;
    pb::PlayerController::leftHP = 0.2f;
    camera.ifPlayerLost();
    EXPECT_FLOAT_EQ(pb::PlayerController::leftHP, 1);
    pb::ObjectRef before = &camera.object();
    w.step(camera.secondsAfterDeath + 0.3);
    EXPECT_TRUE(before);  // still fading
    w.step(0.4);
    EXPECT_FALSE(before);  // a fresh battle scene
    EXPECT_EQ(w.engine().scenes().current(), "Scene");
    EXPECT_EQ(w.prefs().getInt("unlockedLevels"), 1);
}

TEST(CameraFollow, ABusDeathAndTheCentresFallInOneBattleAreOneDefeat) {
    for (const char* mode : {"Campaign", "Deathmatch"}) {
        SCOPED_TRACE(mode);
        pb::PlayerController::SetFullHpSchool();
        // Offline: no second chance for either.
        TestWorld w(TestWorld::battle({{"currentLevel", 5}, {"currentMode", std::string(mode)}},
                                      /*offline=*/true));
        w.step(0.2);
        w.on<pb::BusController>("BUS").takeDamage(1e6f);
        w.step(0.1);
        pb::School* centre = nullptr;
        for (pb::SceneObject* s : w.scene().findAllWithTag("school"))
            if (s->name == "Center") centre = s->get<pb::School>();
        ASSERT_NE(centre, nullptr);
        centre->takeDamage(2);
        EXPECT_TRUE(centre->destroyed);
        // One defeat: one "Loose" (a second would sound over the first, on a
        // copy of its own), or one deathmatch ending.
        int looseSources = 0;
        for (auto* source : pb::AudioManager::instance->object().getAll<pb::AudioSource>())
            looseSources += source->clip == "Loose";
        EXPECT_EQ(looseSources, 1);
        EXPECT_EQ(w.log().count("IF PLAYER LOST DEATHMATCH!!!"),
                  std::string(mode) == "Deathmatch" ? 1 : 0);
        if (std::string(mode) == "Campaign") {
            EXPECT_TRUE(pb::AudioManager::instance->isPlaying("Loose"));
        }
    }
}
