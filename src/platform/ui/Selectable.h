#pragma once

namespace pb {

struct Pointer;

// An element that takes a touch for itself (Button, Joystick, Slider): a touch
// on any of its children's graphics goes to it, and its own drags come to it
// rather than to a scroll view around it.
class Selectable {
  public:
    virtual ~Selectable() = default;
    // Drags of a touch that began on it (moved frames only).
    virtual void pointerDragged(const Pointer&) {}
    // Whether it takes drags itself (a button leaves them to a scroll view).
    virtual bool takesDrags() const { return false; }
};

}  // namespace pb
