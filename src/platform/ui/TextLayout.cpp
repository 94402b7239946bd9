#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace pb {
namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x00A0;
}

struct Line {
    std::vector<TextLayout::Glyph> glyphs;  // x relative to the line start
    float width = 0;
};

}  // namespace

TextLayout::Result TextLayout::layout(const std::u32string& text, const Metrics& m,
                                      const Options& o) {
    std::vector<Line> lines;
    Line cur;
    float pen = 0;
    char32_t prev = 0;
    // The width of the line up to the end of its last non-blank glyph: blanks
    // at the end of a line take no room.
    float inked = 0;
    bool limit = o.wrap && o.width > 0;

    auto newLine = [&] {
        cur.width = inked;
        lines.push_back(std::move(cur));
        cur = Line{};
        pen = 0;
        inked = 0;
        prev = 0;
    };

    size_t i = 0;
    while (i <= text.size()) {
        if (i == text.size()) {
            newLine();
            break;
        }
        char32_t c = text[i];
        if (c == U'\n') {
            newLine();
            ++i;
            continue;
        }
        if (c == U'\r') {
            ++i;
            continue;
        }
        if (isBlank(c)) {
            pen += (prev ? m.kerning(prev, c) : 0) + m.advance(c);
            prev = c;
            ++i;
            continue;
        }
        // A word: measure it first, to know whether it fits on this line.
        size_t end = i;
        while (end < text.size() && !isBlank(text[end]) && text[end] != U'\n' && text[end] != U'\r')
            ++end;
        float w = 0;
        for (size_t k = i; k < end; ++k)
            w += (k > i ? m.kerning(text[k - 1], text[k]) : 0) + m.advance(text[k]);
        float start = pen + (prev ? m.kerning(prev, text[i]) : 0);
        if (limit && !cur.glyphs.empty() && start + w > o.width) newLine();
        for (size_t k = i; k < end; ++k) {
            char32_t g = text[k];
            float kern = prev ? m.kerning(prev, g) : 0;
            float adv = m.advance(g);
            // Only a word too long for a line of its own is broken inside.
            if (limit && !cur.glyphs.empty() && pen + kern + adv > o.width && w > o.width) {
                newLine();
                kern = 0;
            }
            pen += kern;
            cur.glyphs.push_back({g, pen, 0, static_cast<int>(lines.size())});
            pen += adv;
            inked = pen;
            prev = g;
        }
        i = end;
    }

    Result r;
    float step = m.lineHeight() * o.lineSpacing;
    r.height = lines.empty() ? 0 : step * static_cast<float>(lines.size() - 1) + m.lineHeight();
    float top = 0;
    if (o.vAlign == VAlign::Middle) top = (o.height - r.height) * 0.5f;
    if (o.vAlign == VAlign::Bottom) top = o.height - r.height;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        r.lineWidths.push_back(l.width);
        r.width = std::max(r.width, l.width);
        float x0 = 0;
        if (o.hAlign == HAlign::Center) x0 = (o.width - l.width) * 0.5f;
        if (o.hAlign == HAlign::Right) x0 = o.width - l.width;
        float baseline = top + step * static_cast<float>(n) + m.ascent();
        for (const Glyph& g : l.glyphs)
            r.glyphs.push_back({g.c, x0 + g.x, baseline, static_cast<int>(n)});
    }
    return r;
}

}  // namespace pb
