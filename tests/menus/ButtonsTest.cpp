/*
 * Checks how menu buttons answer a finger: which clips and sound belong to a name, and what a
 * press does when it ends outside the button or when clicking is switched off. Touches are sent by
 * hand, with frames run in between so that the menu can react. The pressed state is static and
 * shared by all buttons.
 */
#include <gtest/gtest.h>

#include "menus/Buttons.h"
#include "menus/MenuWorld.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/UiImage.h"
#include "services/AudioManager.h"

using pbtest::MenuWorld;

TEST(Buttons, FeedbackClipsFollowTheButtonsName) {
    struct Case {
        const char* name;
        const char* press;
        const char* release;
        bool sound;
    };
    // The names pick the feedback. An empty release clip means that nothing plays on letting go,
    // as for ItemSputnik.
    for (const Case& c : {Case{"ExitButton", "SideDOWN", "SideUP", true},
                          Case{"ExitButtonGame", "SideDOWN", "SideUP", true},
                          Case{"ReplayButton", "ReplayDOWN", "ReplayUP", true},
                          Case{"ContinueButton", "ContinueDOWN", "ContinueUP", true},
                          Case{"ItemSputnik", "sputnikPLAYpress", "", false},
                          Case{"Play", "PLAYpress", "PLAYrelease", true},
                          Case{"BuyButton", "PLAYpress", "PLAYrelease", false},
                          Case{"UpgradeParameter", "PLAYpress", "PLAYrelease", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pb::Buttons::pressClipFor(c.name), c.press);
        EXPECT_EQ(pb::Buttons::releaseClipFor(c.name), c.release);
        EXPECT_EQ(pb::Buttons::clickSoundFor(c.name), c.sound);
    }
}

TEST(Buttons, APressThatEndsOutsideLetsGoWithoutAClick) {
    MenuWorld m({{"FilmPlayed", 1}});
    auto& in = m.world.input();
    pb::Vec2 at = m.centreOf("Play");
    in.touchDown(3, at);
    m.world.frames(2);
    auto* image = m.find("Play")->get<pb::UiImage>();
    EXPECT_TRUE(pb::Buttons::Pressed);
    // A held button is darkened to 0.9 and goes back to 1 on release.
    EXPECT_FLOAT_EQ(image->color.r, 0.9f);
    EXPECT_TRUE(m.find("Play")->get<pb::ClipPlayer>()->isPlaying("PLAYpress"));
    // The finger leaves the button before it lifts, which turns the click into a mere release.
    in.touchMove(3, {20, 20});
    m.world.frames(1);
    in.touchUp(3, {20, 20});
    m.world.frames(2);
    EXPECT_FALSE(pb::Buttons::Pressed);
    EXPECT_TRUE(pb::Buttons::Up);
    EXPECT_FLOAT_EQ(image->color.r, 1.f);
    EXPECT_TRUE(m.find("Play")->get<pb::ClipPlayer>()->isPlaying("PLAYrelease"));
    EXPECT_FALSE(pb::AudioManager::instance->isPlaying("Btn1"));
    // A full second shows that no page change was merely delayed.
    m.world.step(1);
    EXPECT_EQ(m.page(), "Main");
    // The same press released over the button clicks.
    m.click("Play");
    EXPECT_EQ(m.page(), "Modes");
}

TEST(Buttons, WithAbleToClickClearPressesAreIgnored) {
    MenuWorld m({{"FilmPlayed", 1}});
    pb::Buttons::AbleToClick = false;
    auto& in = m.world.input();
    pb::Vec2 at = m.centreOf("Leaderboard");
    in.touchDown(3, at);
    m.world.frames(2);
    EXPECT_FALSE(pb::Buttons::Pressed);
    EXPECT_TRUE(pb::Buttons::Up);
    // An ignored press must not darken the button either.
    EXPECT_FLOAT_EQ(m.find("Leaderboard")->get<pb::UiImage>()->color.r, 1.f);
    in.touchMove(3, {20, 20});
    in.touchUp(3, {20, 20});
    m.world.frames(2);
    EXPECT_TRUE(pb::Buttons::Up);
    EXPECT_FALSE(m.find("Leaderboard")->get<pb::ClipPlayer>()->isPlaying());
}
