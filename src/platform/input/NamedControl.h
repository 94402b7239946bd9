#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/input/ControlTarget.h"

namespace pb {

// Gives any object a control name, so keys, the gamepad and scripts can press
// it: a world button (a 2D collider) answers the key bound to "Pause" once
// it carries NamedControl("Pause"). A press gives the
// object's components onPointerDown, the release onPointerUp and then
// onTouchReleasedAsButton, as a touch on it would. (UI buttons have a
// control name of their own.)
class NamedControl : public Component, public ControlTarget {
  public:
    explicit NamedControl(std::string controlName) : name(std::move(controlName)) {}

    std::string name;

    std::string_view controlName() const override { return name; }
    bool controlUsable() const override { return isActiveAndEnabled(); }
    void controlPressed() override;
    void controlReleased() override;
};

}  // namespace pb
