/*
 * Opens the settings window from the main menu and presses its switches. A press is followed
 * through the places it has to reach: the stored preference, the button's caption and, for music
 * and vibration, the audio manager or the haptics themselves. The last test counts presses on a
 * button that pays out coins.
 */
#include <gtest/gtest.h>

#include "menus/MenuWorld.h"
#include "menus/SettingButtons.h"
#include "platform/device/Haptics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"

using pbtest::MenuWorld;

namespace {

// The text sits on the button's first child. Nothing is checked on the way, so the button must
// exist and have that child.
std::string caption(MenuWorld& m, const char* button) {
    return m.find(button)->child(0)->get<pb::Text>()->text;
}

}  // namespace

TEST(Settings, TheWindowOpensOverTheMenuAndCloses) {
    MenuWorld m;
    m.click("Settings");
    EXPECT_EQ(m.page(), "Settings");
    // While the window is open the buttons of the page beneath it do not count as pressable.
    EXPECT_FALSE(m.canPress("Play"));
    EXPECT_TRUE(m.canPress("Sound"));
    // The buttons scale themselves to 58.68001 inside holders of the layout's
    // unit, so they come out at the size the layout gives them.
    auto* rt = m.find("SoundButton")->get<pb::RectTransform>();
    EXPECT_FLOAT_EQ(rt->localScale().x, pb::SettingButtons::kButtonScale);
    pb::Vec2 corners[4];
    rt->screenCorners(corners);
    // The first two corners lie along a horizontal edge, so their distance in x is the width in
    // screen pixels.
    float wide = corners[1].x - corners[0].x;
    float canvasScale = m.find("MenuUI")->get<pb::RectTransform>()->screenScale();
    // The layout gives 640 units. At a canvas scale of 0.5, for example, that is 320 pixels; one
    // pixel is left for rounding.
    EXPECT_NEAR(wide, 640 * canvasScale, 1);
    m.click("Close");
    EXPECT_EQ(m.page(), "Main");
    EXPECT_TRUE(m.canPress("Play"));
}

TEST(Settings, SwitchesTurnOffUnlessTheyReadOff) {
    struct Case {
        const char* stored;
        const char* after;
    };
    // Only the exact text OFF counts as off. A stored "yes" is therefore on, and the first press
    // turns it to OFF.
    for (const Case& c :
         {Case{"OFF", "ON"}, Case{"ON", "OFF"}, Case{"", "OFF"}, Case{"yes", "OFF"}}) {
        SCOPED_TRACE(c.stored);
        MenuWorld m({{"Sound", std::string(c.stored)}});
        m.click("Settings");
        // The caption shows the stored text as it is, even one that is neither ON nor OFF.
        EXPECT_EQ(caption(m, "SoundButton"), std::string("SOUND: ") + c.stored);
        m.click("Sound");
        EXPECT_EQ(m.world.prefs().getString("Sound"), c.after);
        EXPECT_EQ(caption(m, "SoundButton"), std::string("SOUND: ") + c.after);
    }
}

TEST(Settings, MusicStartsAndStopsTheMenuTheme) {
    // Music is stored as off, so the theme is silent at first and the first press has to start it.
    MenuWorld m({{"Music", std::string("OFF")}});
    // Fetched after the world is built and used only while that world lives.
    auto* audio = pb::AudioManager::instance;
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->isPlaying("MainTheme"));
    m.click("Settings");
    m.click("Music");
    EXPECT_EQ(m.world.prefs().getString("Music"), "ON");
    EXPECT_TRUE(audio->isPlaying("MainTheme"));
    EXPECT_EQ(caption(m, "MusicButton"), "MUSIC: ON");
    m.click("Music");
    EXPECT_EQ(m.world.prefs().getString("Music"), "OFF");
    EXPECT_FALSE(audio->isPlaying("MainTheme"));
    EXPECT_EQ(caption(m, "MusicButton"), "MUSIC: OFF");
}

TEST(Settings, VibrationSwitchesOnlyWhereThereIsHapticFeedback) {
    {
        MenuWorld m({}, /*haptics=*/false);
        m.click("Settings");
        m.click("Vibration");
        // Without haptics the choice is still stored and shown; whether feedback is enabled is
        // checked only in the world that has it.
        EXPECT_EQ(m.world.prefs().getString("Vibration"), "OFF");
        EXPECT_EQ(caption(m, "VibrationButton"), "VIBRATION: OFF");
    }
    {
        MenuWorld m({}, /*haptics=*/true);
        m.click("Settings");
        m.click("Vibration");
        EXPECT_EQ(m.world.prefs().getString("Vibration"), "OFF");
        EXPECT_FALSE(pb::Haptics::enabled());
        m.click("Vibration");
        EXPECT_EQ(m.world.prefs().getString("Vibration"), "ON");
        EXPECT_TRUE(pb::Haptics::enabled());
    }
}

TEST(Settings, TheHiddenButtonGrantsCoinsAfterEnoughTouches) {
    MenuWorld m;
    m.click("Settings");
    // Counting from 1 leaves the loop one press short: if five touches were needed, it would make
    // four. The coins must not have changed by then, and the single press after it pays.
    for (int i = 1; i < pb::SettingButtons::kSecretTouches; ++i)
        m.click("Restore", 0.1);
    EXPECT_EQ(m.world.prefs().getInt("Coins"), 100);
    m.click("Restore", 0.1);
    EXPECT_EQ(m.world.prefs().getInt("Coins"), 100 + pb::SettingButtons::kSecretCoins);
}
