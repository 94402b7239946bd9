/*
 * Works the menu by stick, keys, wheel and drag instead of clicks on named buttons, then checks
 * how the menu treats stored values when it is set up. A push of the stick moves the focus, Submit
 * presses the focused button and Pause goes back. The helpers read the result from the live scene:
 * the focused control's name and the shop's selected panel.
 */
#include <gtest/gtest.h>

#include <regex>

#include "menus/MenuWorld.h"
#include "menus/SnapScrolling.h"
#include "platform/device/Device.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"

using pbtest::MenuWorld;

namespace {

pb::FocusNavigator& navigator(MenuWorld& m) {
    return *m.find("MenuUI")->get<pb::FocusNavigator>();
}

// Empty both when nothing has the focus and when the focus is not being shown.
std::string focused(MenuWorld& m) {
    pb::Button* b = navigator(m).focused();
    return b && navigator(m).showing() ? b->control : std::string();
}

// The stick is held for two frames and let go for two, so that two pushes the same way count as
// two steps and not as one long hold.
void push(MenuWorld& m, pb::Vec2 way) {
    m.world.setStick(way);
    m.world.frames(2);
    m.world.setStick({});
    m.world.frames(2);
}

// The panel number is not the bus number: Bus0 is on panel 2 and Bus1 on panel 3.
int shopPanel(MenuWorld& m) {
    return m.world.scene().findWithTag("CONTENT")->get<pb::SnapScrolling>()->selectedPanID;
}

}  // namespace

TEST(Navigation, KeysMoveAVisibleFocusAndPressWhatItIsOn) {
    MenuWorld m({{"FilmPlayed", 1}});
    EXPECT_EQ(focused(m), "");
    push(m, {0, -1});  // the first step shows where the focus is
    EXPECT_FALSE(focused(m).empty());
    EXPECT_TRUE(m.find("FocusFrame")->activeSelf());
    // The test does not assume where the focus starts. The loop is bounded, so a focus that never
    // reaches Play fails at the assertion below instead of hanging.
    for (int i = 0; i < 4 && focused(m) != "Play"; ++i)
        push(m, {0, -1});
    if (focused(m) != "Play") push(m, {1, 0});
    ASSERT_EQ(focused(m), "Play");
    m.click("Submit");
    EXPECT_EQ(m.page(), "Modes");
    // Escape is the page's way back.
    m.click("Pause", 1.5);
    EXPECT_EQ(m.page(), "Main");
}

TEST(Navigation, SidewaysInACarouselMovesItAPage) {
    MenuWorld m({{"FilmPlayed", 1}});
    m.toShop();
    ASSERT_EQ(shopPanel(m), 2);
    push(m, {0, -1});
    for (int i = 0; i < 3 && focused(m) != "Bus0"; ++i)
        push(m, {0, -1});
    ASSERT_EQ(focused(m), "Bus0");
    push(m, {1, 0});
    m.world.step(1);
    EXPECT_EQ(shopPanel(m), 3);
    EXPECT_EQ(focused(m), "Bus1");
    // Two pushes back from panel 3 end on panel 1, one to the left of where the test began.
    push(m, {-1, 0});
    push(m, {-1, 0});
    m.world.step(1);
    EXPECT_EQ(shopPanel(m), 1);
}

TEST(Navigation, TheWheelAndADragMoveTheShop) {
    MenuWorld m({{"FilmPlayed", 1}});
    m.toShop();
    auto script = pb::InputScript::parse(
        "0 wheel 0.5 0.5 -1\n"
        "1.5 drag 0.7 0.5 0.2 0.5 0.3\n");
    ASSERT_TRUE(script);
    m.world.input().playScript(*script);
    // Stops at 1.2 s, before the drag at 1.5 s, so this panel change is the wheel's alone.
    m.world.step(1.2);
    EXPECT_EQ(shopPanel(m), 3);
    m.world.step(2);
    // A lower bound, since a drag may carry the shop over more than one panel.
    EXPECT_GE(shopPanel(m), 4);
}

TEST(MenuSetUp, StoresTheAdvertClockAsIsoLocalTimeOnce) {
    MenuWorld m;
    std::string stamp = m.world.prefs().getString("LastWatchedAd");
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)"))) << stamp;
    EXPECT_TRUE(pb::Device::parseDateTimeText(stamp).has_value());
    // A stamp that is already stored must survive the set-up unchanged.
    MenuWorld again({{"LastWatchedAd", std::string("2020-01-02T03:04:05")}});
    EXPECT_EQ(again.world.prefs().getString("LastWatchedAd"), "2020-01-02T03:04:05");
}

TEST(MenuSetUp, BadStoredValuesAreReadWithinBoundsWithOneLineEach) {
    MenuWorld m({{"FilmPlayed", 1},
                 {"unlockedLevels", 99},
                 {"currentLevel", std::string("twelve")},
                 {"currentMode", std::string("Arcade")}});
    m.toShop("Campaign");
    // Pressing a mode stores its name, so the unknown one is put back here, just before the bus is
    // chosen.
    m.world.prefs().setString("currentMode", "Arcade");
    m.click("Bus0");
    // An unknown mode is the campaign: on to the levels, all of them open.
    EXPECT_EQ(m.page(), "LevelSelection");
    EXPECT_TRUE(m.canPress("Level20"));
    EXPECT_EQ(m.world.log().countPrefix("Menu: the stored unlockedLevels"), 1);
    EXPECT_EQ(m.world.log().countPrefix("Menu: the stored currentMode"), 1);
}
