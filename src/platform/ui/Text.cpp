/*
 * Draws a string into its element's rectangle as one textured quad per visible glyph. draw() picks
 * a font size in screen pixels, gets glyph positions from laidOut(), which caches them, and maps
 * each glyph through the element's transform to the screen. Shadow and outline reuse the same
 * layout in an extra pass before the text.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/Utf8.h"

namespace pb {
namespace {

// Lets the layout code measure with one font key. It keeps a reference to the library, so it must
// not outlive it; laidOut() makes one just for the call. A glyph the library does not have takes
// no width.
class LibraryMetrics : public TextLayout::Metrics {
  public:
    LibraryMetrics(FontLibrary& fonts, const FontLibrary::Key& key)
        : fonts_(fonts), key_(key), m_(fonts.metrics(key)) {}
    float advance(char32_t c) const override {
        const FontLibrary::Glyph* g = fonts_.glyph(key_, c);
        return g ? g->advance : 0;
    }
    float kerning(char32_t a, char32_t b) const override { return fonts_.kerning(key_, a, b); }
    float lineHeight() const override { return m_.lineHeight; }
    float ascent() const override { return m_.ascent; }

  private:
    FontLibrary& fonts_;
    FontLibrary::Key key_;
    FontLibrary::Metrics m_;
};

// Decides whether a cached layout still fits, so an option that affects layout must be compared
// here too, or a change to it would go unseen.
bool sameOptions(const TextLayout::Options& a, const TextLayout::Options& b) {
    return a.width == b.width && a.height == b.height && a.hAlign == b.hAlign &&
           a.vAlign == b.vAlign && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}

}  // namespace

// The result refers to the cache and is overwritten by the next call that has to lay out again.
const TextLayout::Result& Text::laidOut(FontLibrary& fonts, const FontLibrary::Key& key,
                                        const TextLayout::Options& options) {
    // A text redrawn unchanged is not laid out again; a changed one is, but
    // its glyphs are already in the atlas.
    if (cache_.valid && cache_.text == text && cache_.key == key &&
        sameOptions(cache_.options, options))
        return cache_.result;
    // A change of size or options alone keeps the decoded characters and repeats only the layout.
    if (!cache_.valid || cache_.text != text) {
        cache_.text = text;
        cache_.codepoints = Utf8::decode(text);
    }
    cache_.key = key;
    cache_.options = options;
    cache_.result = TextLayout::layout(cache_.codepoints, LibraryMetrics(fonts, key), options);
    cache_.valid = true;
    return cache_.result;
}

void Text::draw(UiPainter& painter) {
    if (text.empty() || color.a <= 0) return;
    RectTransform& rt = rectTransform();
    RectTransform::Rect r = rt.rect();
    float scale = rt.screenScale();
    if (scale <= 0) return;

    FontLibrary& fonts = painter.fonts;
    // Glyphs are made at their size on screen: 24 units at a scale of 1.5 ask for 36 pixels. The
    // minimum of 1 covers tiny scales that round to 0. The box below is in the same pixels.
    FontLibrary::Key key{face, std::max(1, static_cast<int>(std::lround(fontSize * scale))), 0};
    TextLayout::Options o;
    o.width = r.size().x * scale;
    o.height = r.size().y * scale;
    o.hAlign = hAlign;
    o.vAlign = vAlign;
    o.wrap = wrap;
    o.lineSpacing = lineSpacing;
    const TextLayout::Result& laid = laidOut(fonts, key, o);

    // Layout pixels (from the box's top-left, y down) to screen pixels.
    Affine2 w = rt.transform().world2D();
    Canvas* canvas = rt.canvas();
    float screenH = canvas ? canvas->screenSize().y : 0.f;
    Vec2 topLeft{r.min.x, r.max.y};
    auto toScreen = [&](Vec2 p) {
        // Dividing by the scale returns to canvas units: at scale 2, layout point (20, 10) lies 10
        // right of and 5 below the top-left corner. The element's transform then applies, rotation
        // included.
        Vec2 local{topLeft.x + p.x / scale, topLeft.y - p.y / scale};
        Vec2 world = w.apply(local);
        return Vec2{world.x, screenH - world.y};
    };

    // Positions come from the layout and pictures from the given key, so outlined glyphs line up
    // with the plain ones.
    auto pass = [&](const FontLibrary::Key& k, Vec2 shift, Color c) {
        for (const TextLayout::Glyph& lg : laid.glyphs) {
            const FontLibrary::Glyph* g = fonts.glyph(k, lg.c);
            // A glyph without ink needs no quad; its advance already counts in the positions of
            // the others.
            if (!g || !g->inked) continue;
            Vec2 p0{lg.x + g->offset.x + shift.x, lg.baseline + g->offset.y + shift.y};
            Vec2 p1 = p0 + g->size;
            Vertex q[4] = {
                Vertex(toScreen(p0), c, {g->uv.x, g->uv.y}),
                Vertex(toScreen({p1.x, p0.y}), c, {g->uv.x + g->uv.w, g->uv.y}),
                Vertex(toScreen(p1), c, {g->uv.x + g->uv.w, g->uv.y + g->uv.h}),
                Vertex(toScreen({p0.x, p1.y}), c, {g->uv.x, g->uv.y + g->uv.h}),
            };
            painter.renderer.drawQuad(g->texture, q);
        }
    };

    if (effect == Effect::Shadow) {
        // The distance has y up and layout pixels have y down, hence the minus: (2, -2) at scale
        // 1.5 moves the shadow 3 right and 3 down.
        pass(key, {effectDistance.x * scale, -effectDistance.y * scale}, effectColor);
    } else if (effect == Effect::Outline) {
        FontLibrary::Key ok = key;
        // Only the x distance sets the outline's thickness, whatever its sign, and it is at least
        // one pixel.
        ok.outline = std::max(1, static_cast<int>(std::lround(std::abs(effectDistance.x) * scale)));
        pass(ok, {}, effectColor);
    }
    // Drawn last, so the text lies over its effect.
    pass(key, {}, color);
}

}  // namespace pb
