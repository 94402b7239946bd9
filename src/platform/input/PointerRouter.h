#pragma once

#include "platform/engine/Math.h"

namespace pb {

struct Pointer;

// Where the input system sends touches: the UI system implements it (UI
// elements first, then world buttons under the touch). The router that takes
// a touch when it begins gets every later frame of it.
class PointerRouter {
  public:
    virtual ~PointerRouter() = default;
    // Returns true to own the pointer until it ends.
    virtual bool pointerBegan(const Pointer& pointer) = 0;
    // Every frame between, moved or stationary.
    virtual void pointerHeld(const Pointer& pointer) = 0;
    virtual void pointerEnded(const Pointer& pointer) = 0;
    // The mouse wheel turned over a screen point (pixels), by notches.
    virtual void wheel(Vec2 /*screen*/, Vec2 /*amount*/) {}
};

}  // namespace pb
