#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "services/AudioManager.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::PlayerController;
using pbtest::TestWorld;

TEST(PlayerController, StarRuleFromTheSchoolsHealth) {
    struct Case {
        float left, centre, right;
        bool healed;
        int stars;  // -1: the level's stars stay as they were
        const char* log;
    };
    const Case cases[] = {
        {1, 1, 1, false, 3, "3 stars!!!!!!!1 1 1"},
        {0.5f, 0.25f, 1, true, 2, "2 stars!!!!!!!1 0.5 0.25"},  // a second chance costs a star
        {0, 1, 0.7f, false, 2, "2 stars!!!!!!!0.7 0 1"},
        {1, 0.4f, -0.2f, false, 2, "2 stars!!!!!!!-0.2 1 0.4"},
        {0, 0.9f, 0, false, 1, "1 star!!!!!!!0 0 0.9"},
        {1, 0, 1, false, -1, nullptr},
    };
    TestWorld w(TestWorld::battle(
        {{"currentLevel", 7}, {"currentStarsOnLevel7", 1}, {"bestStarsOnLevel7", 2}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log ? c.log : "centre down");
        w.prefs().setInt("currentStarsOnLevel7", 1);
        w.log().clear();
        PlayerController::leftHP = c.left;
        PlayerController::centerHP = c.centre;
        PlayerController::rightHP = c.right;
        PlayerController::HealedByWatchingAd = c.healed;
        PlayerController::SetStars();
        EXPECT_EQ(w.prefs().getInt("currentStarsOnLevel7"), c.stars < 0 ? 1 : c.stars);
        if (c.log) {
            EXPECT_TRUE(w.log().contains(c.log));
        }
        // The best only ever grows.
        EXPECT_EQ(w.prefs().getInt("bestStarsOnLevel7"), std::max(2, c.stars));
        w.prefs().setInt("bestStarsOnLevel7", 2);
    }
}

TEST(PlayerController, BackgroundAndMusicFollowTheModeAndLevel) {
    struct Case {
        const char* mode;
        int level;
        int background;
        const char* music;
    };
    for (Case c : {Case{"Campaign", 20, 0, "BackGroundCity"},
                   Case{"Campaign", 21, 1, "BackGroundCountrySide"},
                   Case{"Deathmatch", 3, 2, "BackGroundHalloween"}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
        TestWorld w(
            TestWorld::battle({{"currentMode", std::string(c.mode)}, {"currentLevel", c.level}}));
        const char* names[] = {"background-city", "background-countryside", "background-night"};
        for (int i = 0; i < 3; ++i) {
            pb::SceneObject* root = nullptr;
            for (auto* r : w.scene().roots())
                if (r->name == names[i]) root = r;
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->findChild("Background")->activeSelf(), i == c.background);
            EXPECT_EQ(root->findChild("Terrain")->activeSelf(), i == c.background);
        }
        auto* audio = pb::AudioManager::instance;
        EXPECT_TRUE(audio->isPlaying(c.music));
        EXPECT_FALSE(audio->isPlaying("MainTheme"));
        bool deathmatch = std::string(c.mode) == "Deathmatch";
        EXPECT_EQ(audio->isPlaying("BackGroundCity+"), !deathmatch);
        EXPECT_EQ(audio->isPlaying("BackGroundHalloween+"), deathmatch);
        if (deathmatch) {
            for (auto& sound : audio->sounds) {
                if (sound.name == "BackGroundHalloween") {
                    EXPECT_FLOAT_EQ(sound.source->volume, 0.1f);
                }
            }
        }
        // The mode's controls: the energy counter in campaign, missions in deathmatch.
        EXPECT_EQ(w.scene().find("EnergyCounter") != nullptr, !deathmatch);
        EXPECT_EQ(w.scene().find("MissionsButton") != nullptr, deathmatch);
    }
}

TEST(PlayerController, BusChoiceTutorialsAndTheItemsTab) {
    {
        // Level 2 before the sputnik lesson always flies the bomb bus.
        TestWorld w(TestWorld::battle({{"currentLevel", 2}, {"currentModel", 3}}));
        EXPECT_EQ(PlayerController::placedBusIndex, 0);
        EXPECT_NE(w.scene().find("Bus0"), nullptr);
    }
    {
        TestWorld w(TestWorld::battle(
            {{"currentLevel", 2}, {"currentModel", 3}, {"showedIntroSputnik2", 1}}));
        EXPECT_EQ(PlayerController::placedBusIndex, 3);
        EXPECT_NE(w.scene().find("Bus3"), nullptr);
    }
    float level2TabY = 0;
    {
        TestWorld w(TestWorld::battle({{"currentLevel", 2}}));
        level2TabY = w.scene().find("TabItems")->transform().localPosition().y;
        EXPECT_FALSE(w.log().contains("PLAYTUTORHOWTOSHOOT"));
    }
    TestWorld w(TestWorld::battle({{"currentLevel", 1}}));
    EXPECT_TRUE(w.log().contains("PLAYTUTORHOWTOSHOOT"));
    EXPECT_NE(w.scene().find("HowToPlay"), nullptr);
    EXPECT_EQ(w.scene().find("NewChallange"), nullptr);
    // Lifted far out of view on the first level.
    EXPECT_GT(w.scene().find("TabItems")->transform().localPosition().y, level2TabY + 5000);
}
