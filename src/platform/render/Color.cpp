/*
 * Parses hex colour text into a Color, two digits per channel, with magenta for text it cannot
 * read.
 */
#include "platform/render/Color.h"

namespace pb {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::hex(std::string_view t) {
    if (!t.empty() && t.front() == '#') t.remove_prefix(1);
    if (t.size() != 6 && t.size() != 8) return magenta();
    // Alpha starts at 255 so that six digits give an opaque colour: "#ff8000" becomes 255, 128, 0,
    // 255.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < t.size() / 2; ++i) {
        int hi = hexDigit(t[2 * i]), lo = hexDigit(t[2 * i + 1]);
        if (hi < 0 || lo < 0) return magenta();
        v[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return bytes(v[0], v[1], v[2], v[3]);
}

}  // namespace pb
