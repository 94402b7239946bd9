#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace pb {

// What a key or gamepad button does: press a named control, or push the
// virtual joystick one way. The game gives the table (which keys fire, which
// steer); this only looks keys up in it.
class KeyBindings {
  public:
    struct Action {
        std::string control;  // empty: a stick direction
        Vec2 direction;

        static Action press(std::string_view control) { return {std::string(control), {}}; }
        static Action steer(float x, float y) { return {{}, {x, y}}; }
    };
    struct Binding {
        int code;  // an SDL scancode or SDL game-controller button
        Action action;
    };

    // nullptr when the key does nothing.
    const Action* forKey(int scancode) const;
    const Action* forButton(int gamepadButton) const;

    void bindKey(int scancode, Action action);
    void bindButton(int gamepadButton, Action action);
    // By SDL's names: keys as SDL_GetKeyName spells them ("Space", "Left",
    // "A", "Escape"), buttons as SDL_GameControllerGetStringForButton does
    // ("a", "start", "dpleft"). False for a name SDL does not know.
    bool bindKey(std::string_view keyName, Action action);
    bool bindButton(std::string_view buttonName, Action action);

    // The stick a set of held keys makes, each axis in [-1, 1].
    Vec2 stickFromKeys(const std::vector<int>& heldScancodes) const;
    Vec2 stickFromButtons(const std::vector<int>& heldButtons) const;

    bool empty() const { return keys_.empty() && buttons_.empty(); }

    // Gamepad sticks rest a little off centre; inside this radius they read 0.
    float stickDeadZone = 0.2f;

  private:
    std::vector<Binding> keys_;
    std::vector<Binding> buttons_;
};

}  // namespace pb
