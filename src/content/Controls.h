#pragma once

#include <string_view>

#include "platform/input/ControlScheme.h"

namespace pb {

namespace controls {

// The names of the battle's on-screen controls: the keys, the gamepad and
// input scripts press them by these names.
inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kAbility1 = "Ability1";
inline constexpr std::string_view kAbility2 = "Ability2";
inline constexpr std::string_view kAbility3 = "Ability3";
inline constexpr std::string_view kSputnik = "Sputnik";
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kJoystick = "Joystick";
// Enter: what a menu's focused button does when Space or A are taken.
inline constexpr std::string_view kSubmit = "Submit";

}  // namespace controls

// The game's controls for desktops, the same as the on-screen ones: arrows or
// WASD steer, Space fires, 1 2 3 the abilities, 4 or Q a sputnik, Escape or P pause, Enter
// clicks the focused menu button; on a
// gamepad the left stick or d-pad steers, A fires, X Y B the abilities, the right shoulder a
// sputnik, and Start pauses. Losing the focus pauses; input scripts say `fire` for the fire button.
ControlScheme gameControls();

}  // namespace pb
