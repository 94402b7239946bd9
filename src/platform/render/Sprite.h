#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Insets.h"
#include "platform/render/RectF.h"

namespace pb {

using TextureId = uint32_t;

// One picture of the atlas: where it lies on which page, its size in baked
// pixels (128 per world unit), its pivot (0..1 from the bottom left) and its
// nine-slice borders in pixels, if it has any.
struct Sprite {
    static constexpr float kPixelsPerUnit = 128.f;

    std::string name;  // "<family>/<name>"
    TextureId texture = 0;
    int page = 0;
    RectF uv;          // normalised texture coordinates; y grows downwards
    float width = 0;   // pixels
    float height = 0;  // pixels
    Vec2 pivot{0.5f, 0.5f};
    Insets slice;          // pixels; empty when the sprite is not sliced
    bool standIn = false;  // the magenta picture shown for missing or broken art

    Vec2 worldSize() const { return {width / kPixelsPerUnit, height / kPixelsPerUnit}; }
};

}  // namespace pb
