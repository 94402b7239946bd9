#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/input/ControlTarget.h"

namespace pb {

// Gives a FocusNavigator on the same object one named control: keys, the
// gamepad and scripts pressing that name move the focus, press the focused
// button or go back. Usable only while the navigator is, so the battle's own
// controls of the same names win whenever they can be pressed.
class FocusControl : public Component, public ControlTarget {
  public:
    enum class Role { Move, Submit, Back };
    FocusControl(std::string controlName, Role controlRole)
        : name(std::move(controlName)), role(controlRole) {}

    std::string name;
    Role role;

    std::string_view controlName() const override { return name; }
    bool controlUsable() const override;
    void controlPressed() override;
    void controlReleased() override;
    void controlAxis(Vec2 value) override;
    bool pressedOnFocusLoss() const override { return role != Role::Back; }
};

}  // namespace pb
