#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace pb {

// What a key or gamepad button does: press a named control, or push the
// virtual joystick one way. Desktop players get the same controls as the
// on-screen ones: arrows or WASD steer, Space fires, 1 2 3 the abilities,
// Escape or P pause; on a gamepad the left stick or d-pad steers, A fires,
// X Y B the abilities and Start pauses.
class KeyBindings {
  public:
    struct Action {
        std::string control;  // empty: a stick direction
        Vec2 direction;
    };
    struct Binding {
        int code;  // an SDL scancode or SDL game-controller button
        Action action;
    };

    static KeyBindings defaults();

    // nullptr when the key does nothing.
    const Action* forKey(int scancode) const;
    const Action* forButton(int gamepadButton) const;

    void bindKey(int scancode, Action action);
    void bindButton(int gamepadButton, Action action);

    // The stick a set of held keys makes, each axis in [-1, 1].
    Vec2 stickFromKeys(const std::vector<int>& heldScancodes) const;
    Vec2 stickFromButtons(const std::vector<int>& heldButtons) const;

    // Gamepad sticks rest a little off centre; inside this radius they read 0.
    float stickDeadZone = 0.2f;

  private:
    std::vector<Binding> keys_;
    std::vector<Binding> buttons_;
};

}  // namespace pb
