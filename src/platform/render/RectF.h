#pragma once

#include <algorithm>

#include "platform/engine/Math.h"

namespace pb {

// An axis-aligned rectangle. In screen space x grows to the right and y grows
// downwards from the top-left corner of the output, in pixels.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
    constexpr bool operator==(const RectF&) const = default;

    RectF intersect(const RectF& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
    }
};

}  // namespace pb
