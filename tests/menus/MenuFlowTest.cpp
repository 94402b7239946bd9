/*
 * Plays through the main menu by simulated clicks and checks where each path ends: the campaign,
 * the deathmatch and the way back with Exit. Each test builds its own MenuWorld, and the
 * preferences it passes in decide which pages Play leads to and what is unlocked. m.click waits a
 * second unless told otherwise, so the next page is up when it is read. Where a test calls
 * m.world.click itself, it steps the frames afterwards to watch what happens in between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "menus/Buttons.h"
#include "menus/MenuWorld.h"
#include "menus/SettingsInGame.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "state/PlayerController.h"

using pbtest::MenuWorld;

namespace {

// The scenes a run passes through, frame by frame, for `seconds`.
std::vector<std::string> scenesDuring(MenuWorld& m, double seconds) {
    std::vector<std::string> seen = {m.scene()};
    // Sixty frames make a second, so 3 s are 180 checks. Stepping one frame at a time catches a
    // scene that lasts a single frame.
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        m.world.frames(1);
        if (m.scene() != seen.back()) seen.push_back(m.scene());
    }
    return seen;
}

// Campaign and deathmatch are both fought in "Scene", so the scene's name alone does not tell them
// apart; the active controller does.
bool campaignBattle(MenuWorld& m) {
    pb::SceneObject* rush = m.world.scene().find("RUSHController");
    return m.scene() == "Scene" && rush && rush->activeSelf();
}

}  // namespace

TEST(MenuFlow, AFreshStorePlaysTheFilmAndTheIntroductionIntoLevelOne) {
    MenuWorld m;
    ASSERT_EQ(m.page(), "Main");
    // Not m.click: its wait of a second would let scenes go by before scenesDuring starts looking.
    m.world.click("Play");
    auto seen = scenesDuring(m, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Menu", "Film", "Intro", "Scene"}));
    EXPECT_TRUE(m.world.prefs().hasKey("FilmPlayed"));
    EXPECT_EQ(m.world.prefs().getString("currentMode"), "Campaign");
    EXPECT_EQ(m.world.prefs().getInt("currentLevel"), 1);
    EXPECT_TRUE(campaignBattle(m));
}

TEST(MenuFlow, WithTheFilmSeenPlayCampaignBusAndTileOneStartLevelOne) {
    // The stored level is 5, so reading 1 at the end proves that the tile wrote it.
    MenuWorld m({{"FilmPlayed", 1}, {"currentLevel", 5}, {"unlockedLevels", 5}});
    m.click("Play");
    EXPECT_EQ(m.page(), "Modes");
    m.click("Campaign");
    EXPECT_EQ(m.page(), "Shop");
    EXPECT_TRUE(m.canPress("Bus0")) << m.menu().dump();
    m.click("Bus0");
    EXPECT_EQ(m.page(), "LevelSelection");
    m.world.click("Level1");
    auto seen = scenesDuring(m, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Menu", "Intro", "Scene"}));
    EXPECT_EQ(m.world.prefs().getInt("currentLevel"), 1);
    EXPECT_EQ(m.world.prefs().getInt("currentModel"), 0);
    EXPECT_TRUE(campaignBattle(m));
}

TEST(MenuFlow, WithSevenLevelsUnlockedDeathmatchLeadsIntoADeathmatchBattle) {
    MenuWorld m({{"FilmPlayed", 1}, {"unlockedLevels", 7}});
    m.click("Play");
    ASSERT_TRUE(m.canPress("Deathmatch")) << m.menu().dump();
    m.click("Deathmatch");
    EXPECT_EQ(m.world.prefs().getString("currentMode"), "Deathmatch");
    // Deathmatch has no level page. The wait of 2 s outlasts the 1.5 s between the choice and the
    // load.
    m.click("Bus0", 2);
    EXPECT_EQ(m.scene(), "Scene");
    pb::SceneObject* dm = m.world.scene().find("DMController");
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(dm->activeSelf());
}

TEST(MenuFlow, ChoosingABusInDeathmatchBlocksPressesAndLoadsOneAndAHalfSecondsLater) {
    MenuWorld m({{"FilmPlayed", 1}, {"unlockedLevels", 7}});
    m.toShop("Deathmatch");
    m.world.click("Bus0");
    m.world.frames(2);  // the press, then the release
    EXPECT_FALSE(pb::Buttons::AbleToClick);
    EXPECT_TRUE(m.menu()["buttons"].empty());
    // A press meanwhile gives no feedback and chooses nothing.
    m.world.click("Settings");
    m.world.step(0.2);
    EXPECT_FALSE(pb::Buttons::Pressed);
    EXPECT_FALSE(m.find("MenuSettings")->activeSelf());
    m.world.step(1.2);  // 1.4 s after the choice
    EXPECT_EQ(m.scene(), "Menu");
    // 1.4 + 0.15 = 1.55 s after the choice: the two scene checks close in on the 1.5 s delay from
    // both sides.
    m.world.step(0.15);
    EXPECT_EQ(m.scene(), "Scene");
}

TEST(MenuFlow, TheDeathmatchButtonOpensWithTheSeventhLevel) {
    struct Case {
        int unlocked;
        bool open;
        const char* label;
    };
    // 6 and 7 lie on either side of the limit; 41 shows that more than seven levels keep it open.
    for (const Case& c : {Case{6, false, "CAMPAIGN LEVEL 6/7"}, Case{7, true, ""},
                          Case{1, false, "CAMPAIGN LEVEL 1/7"}, Case{41, true, ""}}) {
        SCOPED_TRACE(c.unlocked);
        MenuWorld m({{"FilmPlayed", 1}, {"unlockedLevels", c.unlocked}});
        m.click("Play");
        pb::SceneObject* button = m.find("DeathmatchButton");
        pb::SceneObject* label = m.find("Unlocks");
        // One of the two is hidden in each case, so they are looked up with find, which also
        // returns inactive objects.
        ASSERT_TRUE(button && label);
        EXPECT_EQ(button->activeSelf(), c.open);
        EXPECT_EQ(label->activeSelf(), !c.open);
        if (!c.open) {
            EXPECT_EQ(label->get<pb::Text>()->text, c.label);
        }
        EXPECT_EQ(m.canPress("Deathmatch"), c.open);
    }
}

TEST(MenuFlow, ExitStepsBackFromTheLevelsToTheShopAndFromTheShopToTheMenu) {
    MenuWorld m({{"FilmPlayed", 1}});
    m.toShop();
    m.click("Bus0");
    ASSERT_EQ(m.page(), "LevelSelection");
    m.click("Exit");
    EXPECT_EQ(m.page(), "Shop");
    // The chosen bus can be chosen again.
    EXPECT_TRUE(m.canPress("Bus0")) << m.menu().dump();
    m.click("Exit", 1.5);
    EXPECT_EQ(m.scene(), "Menu");
    EXPECT_EQ(m.page(), "Main");
}
