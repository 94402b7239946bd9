/*
 * Sends made-up SDL key and gamepad events, a script and a loss of focus into the input of a built
 * battle, and checks which controls they work. After each input the world is stepped by a frame or
 * two before anything is read. Results are read from the input's held controls, the button and
 * joystick in the scene, and the static FireButton::Pressed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus/FireButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "support/TestWorld.h"

using pbtest::TestWorld;

namespace {

// Sets only the event's type and scancode, the key's physical place; the rest stays zero, so a
// binding that looked at the keycode would not be found by these tests.
SDL_Event key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event button(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    // SDL stores the button as a Uint8, so the enum value is narrowed explicitly.
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

// The keys and buttons the README promises, in the battle the game builds.
TEST(GameControls, KeysAndGamepadButtonsPressTheBattlesControls) {
    struct Case {
        SDL_Event down, up;
        const char* control;
    };
    const Case cases[] = {
        {key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_SPACE, false), "Fire"},
        {key(SDL_SCANCODE_1, true), key(SDL_SCANCODE_1, false), "Ability1"},
        {key(SDL_SCANCODE_2, true), key(SDL_SCANCODE_2, false), "Ability2"},
        {key(SDL_SCANCODE_3, true), key(SDL_SCANCODE_3, false), "Ability3"},
        {key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_ESCAPE, false), "Pause"},
        {key(SDL_SCANCODE_P, true), key(SDL_SCANCODE_P, false), "Pause"},
        {button(SDL_CONTROLLER_BUTTON_A, true), button(SDL_CONTROLLER_BUTTON_A, false), "Fire"},
        {button(SDL_CONTROLLER_BUTTON_X, true), button(SDL_CONTROLLER_BUTTON_X, false), "Ability1"},
        {button(SDL_CONTROLLER_BUTTON_Y, true), button(SDL_CONTROLLER_BUTTON_Y, false), "Ability2"},
        {button(SDL_CONTROLLER_BUTTON_B, true), button(SDL_CONTROLLER_BUTTON_B, false), "Ability3"},
        {button(SDL_CONTROLLER_BUTTON_START, true), button(SDL_CONTROLLER_BUTTON_START, false),
         "Pause"},
    };
    // All cases share one battle, so each must leave its control released for the next.
    TestWorld w(TestWorld::battle({{"currentLevel", 3}}));
    w.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        w.input().handleSdlEvent(c.down);
        w.frames(1);
        EXPECT_TRUE(w.input().controlHeld(c.control));
        w.input().handleSdlEvent(c.up);
        w.frames(1);
        // Several inputs work the same control, such as Escape and P for Pause. If the first
        // stayed held, the check for the second would pass without it.
        EXPECT_FALSE(w.input().controlHeld(c.control));
    }
}

TEST(GameControls, SpaceHoldsTheFireButtonAndTheArrowsSteer) {
    TestWorld w(TestWorld::battle({{"currentLevel", 3}}));
    w.frames(1);
    auto& fire = *w.scene().find("FireButton")->get<pb::Button>();
    auto& stick = *w.scene().find("Joystick")->get<pb::Joystick>();
    w.input().handleSdlEvent(key(SDL_SCANCODE_SPACE, true));
    w.input().handleSdlEvent(key(SDL_SCANCODE_LEFT, true));
    w.frames(1);
    EXPECT_TRUE(fire.pressed());
    EXPECT_TRUE(pb::FireButton::Pressed);
    // Full left is (-1, 0) and, further down, full up is (0, 1): y grows upwards.
    EXPECT_EQ(stick.direction(), pb::Vec2(-1, 0));
    w.input().handleSdlEvent(key(SDL_SCANCODE_SPACE, false));
    w.input().handleSdlEvent(key(SDL_SCANCODE_LEFT, false));
    w.frames(1);
    EXPECT_FALSE(pb::FireButton::Pressed);
    // The stick is at rest again here, so the direction checked next comes from the gamepad alone.
    EXPECT_FALSE(stick.held());
    w.input().handleSdlEvent(button(SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    w.frames(1);
    EXPECT_EQ(stick.direction(), pb::Vec2(0, 1));
}

// Scripts say `fire` for the fire button, and losing the focus pauses.
TEST(GameControls, ScriptsFireByWordAndFocusLossPauses) {
    TestWorld w(TestWorld::battle({{"currentLevel", 3}}));
    w.frames(1);
    std::string error;
    // The parser is given the game's own script words.
    auto s = pb::InputScript::parse("0 fire 0.5\n", &error, w.input().controls().scriptWords);
    ASSERT_TRUE(s) << error;
    w.input().playScript(*s);
    w.frames(2);
    // Seen as pressed before the focus goes, so the last check shows a real release.
    EXPECT_TRUE(pb::FireButton::Pressed);

    // Counts the clicks that reach the object it is added to.
    struct Clicks : pb::Component {
        int count = 0;
        void onTouchReleasedAsButton() override { ++count; }
    };
    // Sits on the pause button itself, so it shows that losing the focus clicks that button, and
    // just once.
    auto& pause = w.scene().find("SettingsButton")->add<Clicks>();
    w.input().focusLost();
    w.frames(2);
    EXPECT_EQ(pause.count, 1);
    EXPECT_FALSE(pb::FireButton::Pressed) << "losing the focus lets go of the fire button";
}

}  // namespace
