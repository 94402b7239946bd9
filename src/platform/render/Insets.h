#pragma once

namespace pb {

// Border widths of a nine-slice picture: left, bottom, right, top (the order
// the art catalogue writes them in).
struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;

    constexpr bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    constexpr Insets operator*(float s) const { return {left * s, bottom * s, right * s, top * s}; }
    constexpr bool operator==(const Insets&) const = default;
};

}  // namespace pb
