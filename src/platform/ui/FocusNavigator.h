#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Button;
class ScrollView;

// Lets a player use the UI without a pointer: a direction moves a visible
// focus to the nearest button that can be pressed now that way (one that a
// touch at its centre would reach: active, interactable, on screen and not
// covered); "submit" presses and releases the focused button as a touch
// would; "back" clicks the first pressable button named in `backButtons`.
// A button inside a paging scroll view (ScrollView::onStep) steps the view a
// page instead of leaving it sideways, and the focus then follows the page
// that comes to the centre. The controls reach it through FocusControl
// components on the same object; while the object is inactive nothing
// reacts, so a pause tab can carry its own navigator.
//
//   auto& nav = canvas.object().add<FocusNavigator>();
//   nav.backButtons = {"Close", "ExitButton"};
//   canvas.object().add<FocusControl>("Joystick", FocusControl::Role::Move);
//   canvas.object().add<FocusControl>("Fire", FocusControl::Role::Submit);
//   canvas.object().add<FocusControl>("Pause", FocusControl::Role::Back);
class FocusNavigator : public Component {
  public:
    std::vector<std::string> backButtons;
    // The frame drawn round the focused button (a sliced image on a canvas),
    // shown while the focus is in use.
    ObjectRef frame;
    float framePadding = 14;
    // A held direction steps again after `repeatDelay`, then every `repeatEvery`
    // (real seconds, so it works in a frozen game).
    float repeatDelay = 0.45f;
    float repeatEvery = 0.16f;

    // Every button a player could press now, in reading order (rows from the
    // top, left to right).
    std::vector<Button*> pressable() const;
    Button* focused() const;
    void focus(Button* button);
    // One step of the focus; (±1, 0) or (0, ±1), y up.
    void move(Vec2 direction);
    void submitDown();
    void submitUp();
    void back();
    // Whether the focus frame is shown (the focus was used since the last touch).
    bool showing() const { return showing_; }

    // ---- from FocusControl ----
    void stick(Vec2 value);

    void onDisable() override;
    void onFrame() override;

  private:
    bool isPressable(const Button& b) const;
    Button* nearest(Vec2 from, Vec2 direction, const std::vector<Button*>& candidates) const;
    Button* nearestToCentreOf(ScrollView& view) const;
    ScrollView* pagingViewOf(const Button& b) const;
    void placeFrame();

    Ref<Button> focused_;
    Ref<Button> pressed_;
    Ref<ScrollView> following_;  // after a page step: follow its centre page
    float followFor_ = 0;
    Vec2 held_;
    float heldFor_ = 0;
    float nextRepeat_ = 0;
    bool showing_ = false;
};

}  // namespace pb
