#pragma once

#include <string_view>

namespace pb {

// What was pressed in this frame, counted press by press: a key pressed and
// let go faster than a frame, or pressed five times during one slow frame,
// counts every time. The input system answers it; code in modules that do
// not link the input system (the gallery) finds it with
// engine.system<Presses>().
class Presses {
  public:
    virtual ~Presses() = default;
    // Presses of a key by SDL's name ("Left", "PageUp"), bound or not.
    virtual int keyPresses(std::string_view keyName) const = 0;
    // Presses of a gamepad button by SDL's name ("a", "dpleft").
    virtual int gamepadButtonPresses(std::string_view buttonName) const = 0;
    // Times the named control went down, by whatever held it.
    virtual int presses(std::string_view control) const = 0;
};

}  // namespace pb
