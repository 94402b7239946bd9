#pragma once

#include "platform/engine/Component.h"

namespace pb {

// Clips what is drawn under its object to its own rectangle, and lets
// touches reach those elements only inside it (a scroll view's viewport).
// The clip is the rectangle's screen bounds, so keep masked elements unrotated.
class RectMask : public Component {};

}  // namespace pb
