#pragma once

#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/Image.h"
#include "platform/render/RectF.h"
#include "platform/render/Sprite.h"

namespace pb {

class Renderer;

// A small monospaced font for labels that are not game text: sprite names in
// the gallery, debug overlays. Its glyphs live in the atlas (the sprite
// "builtin/font"), so labels batch with the world. Game texts go through the
// UI's own fonts.
class DebugFont {
  public:
    static constexpr int kFirst = 32;
    static constexpr int kGlyphCount = 95;
    static constexpr int kCellW = 8, kCellH = 17;
    static constexpr int kSlotW = kCellW + 2, kSlotH = kCellH + 2;  // a clear pixel around each
    static constexpr int kColumns = 16;
    static constexpr int kRows = (kGlyphCount + kColumns - 1) / kColumns;

    // White glyphs with coverage in alpha, as packed into the atlas.
    static Image image();
    // Where a glyph lies in image(); characters outside ASCII show as '?'.
    static RectF glyphPixels(char c);
    // The glyph's texture coordinates inside the atlas's font sprite.
    static RectF glyphUv(const Sprite& font, char c);
    static float advance(float height) { return height * kCellW / kCellH; }
    // The width of the longest line at that line height.
    static float measure(std::string_view text, float height);
    // Screen-space text; '\n' starts a new line.
    static void draw(Renderer& r, const Sprite& font, Vec2 topLeft, std::string_view text,
                     float height, Color color = Color::white());
};

}  // namespace pb
