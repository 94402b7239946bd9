#pragma once

#include <string_view>

namespace pb::controls {

// The control names the default key and gamepad bindings press. Content gives
// its buttons these names so the keys find them.
inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kAbility1 = "Ability1";
inline constexpr std::string_view kAbility2 = "Ability2";
inline constexpr std::string_view kAbility3 = "Ability3";
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kJoystick = "Joystick";
// Enter: what a menu's focused button does when Space or A are taken.
inline constexpr std::string_view kSubmit = "Submit";

}  // namespace pb::controls
