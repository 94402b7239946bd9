#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The fire button: a touch on it holds one shared "pressed" flag that the
// bus's weapon logic reads. Touches while a tab holds the game are ignored.
class FireButton : public Component {
  public:
    static inline bool Pressed = false;
    bool pressed = false;

    void onStart() override { Pressed = false; }
    void onPointerDown(const Pointer&) override;
    void onPointerUp(const Pointer&) override;
    void onFrame() override { pressed = Pressed; }
};

}  // namespace pb
