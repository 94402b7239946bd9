#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Color.h"

namespace pb {

// A world-space segment for debug drawing (collider outlines and the like).
struct Line {
    Vec2 a, b;
    Color color = Color{0.2f, 1.f, 0.3f, 1.f};
};

}  // namespace pb
