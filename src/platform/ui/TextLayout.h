#pragma once

#include <string>
#include <vector>

namespace pb {

// Places the glyphs of a text in a box: lines broken at newlines and, when
// wrapping, between words (a word longer than the line is broken between
// letters), each line aligned left, centred or right, the block aligned to
// the top, middle or bottom. Units are pixels, x to the right and y down
// from the box's top-left corner.
class TextLayout {
  public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    // The font's measures, in pixels.
    class Metrics {
      public:
        virtual ~Metrics() = default;
        virtual float advance(char32_t c) const = 0;
        virtual float kerning(char32_t /*left*/, char32_t /*right*/) const { return 0; }
        virtual float lineHeight() const = 0;
        virtual float ascent() const = 0;
    };

    struct Options {
        float width = 0;  // the box; with wrapping, lines break to fit it
        float height = 0;
        HAlign hAlign = HAlign::Left;
        VAlign vAlign = VAlign::Top;
        bool wrap = true;
        float lineSpacing = 1;  // times the font's line height
    };

    struct Glyph {
        char32_t c;
        float x;         // pen position
        float baseline;  // y of the baseline
        int line;
    };
    struct Result {
        std::vector<Glyph> glyphs;  // blanks and newlines are left out
        std::vector<float> lineWidths;
        float height = 0;  // of the block of lines
        float width = 0;   // of the widest line
    };

    static Result layout(const std::u32string& text, const Metrics& metrics,
                         const Options& options);
};

}  // namespace pb
