/*
 * Builds the table that turns keyboard keys and gamepad buttons into steering directions or
 * presses of named on-screen controls. Several inputs may share one action, as 4 and Q do, and the
 * result is returned by value.
 */
#include "content/Controls.h"

namespace pb {

ControlScheme gameControls() {
    using A = KeyBindings::Action;
    ControlScheme c;
    KeyBindings& k = c.bindings;
    // Steering is x, y with right and up positive, so Down is 0, -1.
    k.bindKey("Left", A::steer(-1, 0));
    k.bindKey("Right", A::steer(1, 0));
    k.bindKey("Up", A::steer(0, 1));
    k.bindKey("Down", A::steer(0, -1));
    k.bindKey("A", A::steer(-1, 0));
    k.bindKey("D", A::steer(1, 0));
    k.bindKey("W", A::steer(0, 1));
    k.bindKey("S", A::steer(0, -1));
    k.bindKey("Space", A::press(controls::kFire));
    k.bindKey("1", A::press(controls::kAbility1));
    k.bindKey("2", A::press(controls::kAbility2));
    k.bindKey("3", A::press(controls::kAbility3));
    k.bindKey("4", A::press(controls::kSputnik));
    k.bindKey("Q", A::press(controls::kSputnik));
    k.bindKey("Escape", A::press(controls::kPause));
    k.bindKey("P", A::press(controls::kPause));
    k.bindKey("Return", A::press(controls::kSubmit));
    k.bindKey("Keypad Enter", A::press(controls::kSubmit));

    k.bindButton("a", A::press(controls::kFire));
    k.bindButton("x", A::press(controls::kAbility1));
    k.bindButton("y", A::press(controls::kAbility2));
    k.bindButton("b", A::press(controls::kAbility3));
    k.bindButton("rightshoulder", A::press(controls::kSputnik));
    k.bindButton("start", A::press(controls::kPause));
    k.bindButton("dpleft", A::steer(-1, 0));
    k.bindButton("dpright", A::steer(1, 0));
    k.bindButton("dpup", A::steer(0, 1));
    k.bindButton("dpdown", A::steer(0, -1));

    c.pauseControl = std::string(controls::kPause);
    c.stickControl = std::string(controls::kJoystick);
    // Lets a script write the lower-case word fire for the control that kFire names, "Fire".
    c.scriptWords.push_back({"fire", std::string(controls::kFire)});
    return c;
}

}  // namespace pb
