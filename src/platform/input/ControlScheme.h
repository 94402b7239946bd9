#pragma once

#include <string>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/input/KeyBindings.h"

namespace pb {

// The game's controls as the input system is given them: which key and
// gamepad button does what, which control losing the focus presses, which
// control the virtual joystick drives, and the script words that stand for a
// control. The platform knows no control of its own.
struct ControlScheme {
    KeyBindings bindings;
    // Pressed and released when the window loses focus; empty: nothing is.
    std::string pauseControl;
    // The control the keys' and the gamepad's stick steer.
    std::string stickControl = "Joystick";
    InputScript::Words scriptWords;
};

}  // namespace pb
