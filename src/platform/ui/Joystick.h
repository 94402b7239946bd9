#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/input/ControlTarget.h"
#include "platform/ui/Selectable.h"

namespace pb {

class RectTransform;

// An on-screen joystick fixed in place. Its rectangle is the pad; its child
// named "Handle" (or else its first child) is the handle, which follows the
// touch within `handleRange` of the pad's radius. The input is the touch's
// offset from the centre over the radius, at most 1 long (a diagonal pushed to the rim is (0.71,
// 0.71)), zero inside the dead zone; each axis can snap to -1, 0 or 1 by the eighth of the circle
// the input points into.
//
// Touching it first runs the press hooks, then the usual drag handling;
// letting go first runs the release hooks, then the input and handle are
// reset. Keys, the gamepad and scripts steer it through the control name.
class Joystick : public Component, public ControlTarget, public Selectable {
  public:
    enum class Axes { Both, Horizontal, Vertical };

    float handleRange = 1;
    float deadZone = 0;
    Axes axes = Axes::Both;
    bool snapX = false;
    bool snapY = false;
    std::string control = "Joystick";
    std::function<void()> onPressed;
    std::function<void()> onReleased;

    // Each in [-1, 1], snapped where asked.
    float horizontal() const;
    float vertical() const;
    Vec2 direction() const { return {horizontal(), vertical()}; }
    // The input before snapping.
    Vec2 input() const { return input_; }
    bool held() const { return held_; }

    RectTransform* handle() const;

    // Subclasses may add to the hooks; the base runs the callbacks.
    virtual void pressed();
    virtual void released();

    void onPointerDown(const Pointer& p) override;
    void onPointerUp(const Pointer& p) override;
    void onDisable() override;
    void pointerDragged(const Pointer& p) override;
    bool takesDrags() const override { return true; }

    std::string_view controlName() const override { return control; }
    bool controlUsable() const override { return isActiveAndEnabled(); }
    void controlPressed() override;
    void controlReleased() override;
    void controlAxis(Vec2 value) override;

    // -1, 0 or 1 for one axis of an input, by the eighth of the circle.
    static float snap(Vec2 input, bool horizontalAxis);

  private:
    void setInput(Vec2 raw);
    void reset();

    Vec2 input_;
    bool held_ = false;
    int pointer_ = 0;
    bool byControl_ = false;
};

}  // namespace pb
