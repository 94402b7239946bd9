#pragma once

#include "platform/engine/Math.h"

namespace pb {

// One line of the physics debug picture, in world units.
struct DebugSegment {
    enum class Kind { Solid, Trigger, Static, Sleeping, Joint };
    Vec2 a;
    Vec2 b;
    Kind kind = Kind::Solid;
};

}  // namespace pb
