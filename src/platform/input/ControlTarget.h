#pragma once

#include <string_view>

#include "platform/engine/Math.h"

namespace pb {

// An on-screen element that keys, the gamepad and scripts can drive by name
// (a fire button, a pause button, the joystick): the element acts as if it were
// touched, so game code sees one kind of input. Implemented by components.
class ControlTarget {
  public:
    virtual ~ControlTarget() = default;
    virtual std::string_view controlName() const = 0;
    // Whether it reacts now (active, enabled, interactable).
    virtual bool controlUsable() const = 0;
    virtual void controlPressed() = 0;
    virtual void controlReleased() = 0;
    // Whether losing the focus presses it when it bears the pause control's
    // name (a menu's "back" does not: the player did not ask to go back).
    virtual bool pressedOnFocusLoss() const { return true; }
    // Sticks only: the direction held, each axis in [-1, 1].
    virtual void controlAxis(Vec2 /*value*/) {}
};

}  // namespace pb
