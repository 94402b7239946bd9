#pragma once

#include "bus/Player.h"
#include "platform/ui/Joystick.h"

namespace pb {

// The battle's joystick: touching it marks the bus as steered before the drag
// is handled, and letting go clears the mark before the input is reset.
class BusJoystick : public Joystick {
  public:
    void pressed() override {
        Player::Pressed = true;
        Joystick::pressed();
    }
    void released() override {
        Player::Pressed = false;
        Joystick::released();
    }
};

}  // namespace pb
