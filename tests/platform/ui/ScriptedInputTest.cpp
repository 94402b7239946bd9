#include <SDL.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Joystick.h"

using namespace pb;
using uitest::HookLog;
using uitest::UiWorld;

namespace {

// Outlives the world, whose objects write to it until they are gone.
struct Journal {
    std::vector<std::string> log;
};

// The battle's controls: the joystick, the fire button and a menu button.
struct Controls : Journal, UiWorld {
    Controls()
        : UiWorld([this](Scene& s) {
              Canvas& c = UiBuilder::canvas(s, "Hud");
              Joystick& j = UiBuilder::joystick(s, c.object(), "Joystick", "", "", {0, 0}, {80, 80},
                                                300, 100);
              j.onPressed = [this] { log.push_back("stick pressed"); };
              j.onReleased = [this] { log.push_back("stick released"); };
              Button& fire =
                  UiBuilder::button(s, c.object(), "FireButton", "", {1, 0}, {-80, 80}, {250, 250});
              fire.control = "Fire";
              fire.object().add<HookLog>(log);
              // Found by its object's name, and by a tap where it is.
              Button& cont = UiBuilder::button(s, c.object(), "Continue", "", {0.5f, 1}, {0, -100},
                                               {400, 120});
              cont.object().add<HookLog>(log);
          }) {}
    Joystick& stick() { return *find("Joystick").get<Joystick>(); }
};

TEST(ScriptedInput, AScriptDrivesTheButtonsAndTheJoystick) {
    Controls w;
    std::string error;
    auto script = InputScript::parse(R"(# a short fight
0.1 fire 0.5
0.2 joystick 1 0
+0.2 joystick 0.6 0.8
0.7 joystick 0 0
1.0 tap 0.5 0.15
1.2 click Continue
)",
                                     &error, uitest::testControls().scriptWords);
    ASSERT_TRUE(script) << error;
    w.input->playScript(*script);

    w.seconds(0.1);
    EXPECT_EQ(w.log, std::vector<std::string>{"down FireButton"});
    EXPECT_TRUE(w.find("FireButton").get<Button>()->pressed());
    w.seconds(0.1);
    EXPECT_TRUE(w.stick().held());
    EXPECT_EQ(w.stick().direction(), Vec2(1, 0));
    w.seconds(0.2);
    EXPECT_NEAR(w.stick().horizontal(), 0.6f, 1e-5);
    EXPECT_NEAR(w.stick().vertical(), 0.8f, 1e-5);
    w.seconds(0.2);
    EXPECT_EQ(w.log.back(), "click FireButton");
    w.seconds(0.1);
    EXPECT_FALSE(w.stick().held());
    w.seconds(0.6);
    EXPECT_TRUE(w.input->scriptDone());
    EXPECT_EQ(w.log, (std::vector<std::string>{"down FireButton", "stick pressed", "up FireButton",
                                               "click FireButton", "stick released",
                                               "down Continue", "up Continue", "click Continue",
                                               "down Continue", "up Continue", "click Continue"}));
}

// Keys press the same on-screen controls: the game sees a touch on the fire
// button, whichever way the player fired.
TEST(ScriptedInput, KeysPressTheOnScreenControls) {
    Controls w;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    w.input->handleSdlEvent(e);
    e.key.keysym.scancode = SDL_SCANCODE_LEFT;
    w.input->handleSdlEvent(e);
    w.frames(1);
    EXPECT_TRUE(w.find("FireButton").get<Button>()->pressed());
    EXPECT_EQ(w.stick().direction(), Vec2(-1, 0));
    e.type = SDL_KEYUP;
    w.input->handleSdlEvent(e);
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    w.input->handleSdlEvent(e);
    w.frames(1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"down FireButton", "stick pressed", "stick released",
                                               "up FireButton", "click FireButton"}));

    // A joystick that is off takes no keys; back on, a held key steers it again.
    Joystick& stick = w.stick();
    stick.object().setActive(false);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_UP;
    w.input->handleSdlEvent(e);
    w.frames(1);
    EXPECT_FALSE(stick.held());
    stick.object().setActive(true);
    w.frames(1);
    EXPECT_EQ(stick.direction(), Vec2(0, 1));
}

// A finger on the joystick steers it; keys do not fight it meanwhile.
TEST(ScriptedInput, ATouchOnTheJoystickWinsOverKeys) {
    Controls w;
    Vec2 centre = w.centre("Joystick");
    w.press(centre + Vec2{150, 0});
    w.input->setStick({0, 1});
    w.frames(1);
    EXPECT_EQ(w.stick().direction(), Vec2(1, 0));
    w.release(centre + Vec2{150, 0});
    w.frames(1);
    EXPECT_FALSE(w.stick().held()) << "the key's press came while the finger held it";
}

}  // namespace
