#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/input/ControlTarget.h"
#include "platform/render/Color.h"
#include "platform/ui/Selectable.h"

namespace pb {

class Graphic;

// A UI button. A touch pressed on it gives the pointer hooks of its object
// (onPointerDown, onPointerUp); released over the same button it clicks: the
// onClick callbacks run and the object's components get
// onTouchReleasedAsButton, as a world button's would. A button that is not
// interactable shows no press and does not click, though the hooks still come.
// Give it a control name ("Fire", "Pause") and the bound keys, the gamepad
// and scripts press it as a touch would.
class Button : public Component, public ControlTarget, public Selectable {
  public:
    std::string control;
    std::vector<std::function<void()>> onClick;
    // Called with true when the button goes down and false when it comes up:
    // the place for pressed and released looks.
    std::function<void(bool pressed)> pressedLook;
    // Optional tint of a graphic (none: leave colours to game code).
    Ref<Graphic> tintTarget;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool pressed() const { return !pointers_.empty(); }

    // What a release over the button does (the UI system calls it).
    void click();

    void onPointerDown(const Pointer& p) override;
    void onPointerUp(const Pointer& p) override;
    void onDisable() override;

    std::string_view controlName() const override { return control; }
    bool controlUsable() const override { return isActiveAndEnabled() && interactable_; }
    void controlPressed() override;
    void controlReleased() override;

  private:
    void showLook();

    bool interactable_ = true;
    std::set<int> pointers_;
};

}  // namespace pb
