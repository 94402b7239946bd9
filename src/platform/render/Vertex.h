#pragma once

#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"

namespace pb {

// One corner of a drawn triangle: a screen position in pixels, a colour that
// multiplies the texture, and texture coordinates in [0, 1]. The layout is
// that of SDL_Vertex, so batches go to the GPU without being copied.
struct Vertex {
    Vec2 position;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Vec2 uv;

    Vertex() = default;
    Vertex(Vec2 p, Color c, Vec2 t)
        : position(p),
          r(Color::toByte(c.r)),
          g(Color::toByte(c.g)),
          b(Color::toByte(c.b)),
          a(Color::toByte(c.a)),
          uv(t) {}
};

}  // namespace pb
