/*
 * Turns characters into textured rectangles, drawing a glyph when it is first asked for and
 * serving it from a cache afterwards. A request opens the face at its size, renders the character
 * with SDL_ttf, crops it to its ink, finds room on an atlas page and uploads it. A renderer must
 * be bound before glyphs can have ink; without one they only carry an advance. Fonts, glyphs and
 * pages are dropped together, because cached glyphs refer to the pages' textures.
 */
#include "platform/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/render/Assets.h"
#include "platform/render/Renderer.h"

namespace pb {
namespace {

constexpr int kPadding = 1;  // clear pixels round each glyph, so filtering never bleeds

}  // namespace

FontLibrary::FontLibrary() {
    ttf_ = TTF_Init() == 0;
    if (!ttf_) Log::error(std::string("The font library could not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running.
    clear();
    if (ttf_) TTF_Quit();
}

std::string FontLibrary::facePath(Face face) {
    return assetPath(face == Face::Bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
}

void FontLibrary::clear() {
    for (auto& [key, s] : fonts_) {
        if (s.font) TTF_CloseFont(s.font);
        // Without an outline both pointers hold the same font, which must be closed only once.
        if (s.plain && s.plain != s.font) TTF_CloseFont(s.plain);
    }
    fonts_.clear();
    // The pages are the renderer's: it frees them when it goes, and it may
    // already have gone (it is usually destroyed first), so they are only
    // forgotten here.
    pages_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

void FontLibrary::bind(Renderer& renderer) {
    if (renderer_ == &renderer) return;
    clear();
    renderer_ = &renderer;
}

void FontLibrary::forgetRenderer() {
    clear();
    renderer_ = nullptr;
}

bool FontLibrary::available(Face face) {
    // Tries the face at 16 pixels and leaves that size open in the cache.
    return sized({face, 16, 0}) != nullptr;
}

FontLibrary::Sized* FontLibrary::sized(const Key& key) {
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.font ? &it->second : nullptr;
    // The entry is made before opening, so a failed key keeps a null font and later calls return
    // early. Pointers to entries stay valid as the map grows.
    Sized& s = fonts_[key];
    // A face that failed at one size is not tried again, or logged again, at another.
    if (!ttf_ || missing_.count(key.face)) return nullptr;
    std::string path = facePath(key.face);
    int px = std::clamp(key.pixelSize, 1, 512);
    s.font = TTF_OpenFont(path.c_str(), px);
    if (!s.font) {
        missing_[key.face] = path;
        Log::error("Could not open the font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    if (key.outline > 0) {
        s.plain = TTF_OpenFont(path.c_str(), px);
        // Only `font` is fattened; `plain` keeps the metrics, advances and kerning free of the
        // outline.
        TTF_SetFontOutline(s.font, key.outline);
    } else {
        s.plain = s.font;
    }
    return &s;
}

FontLibrary::Metrics FontLibrary::metrics(const Key& key) {
    Sized* s = sized(key);
    // Without a font, layout still gets usable numbers: 20 pixels give an ascent of 16, a descent
    // of 4 and a line of 20.
    if (!s)
        return {static_cast<float>(key.pixelSize) * 0.8f, static_cast<float>(key.pixelSize) * 0.2f,
                static_cast<float>(key.pixelSize)};
    return {static_cast<float>(TTF_FontAscent(s->plain)),
            static_cast<float>(-TTF_FontDescent(s->plain)),
            static_cast<float>(TTF_FontLineSkip(s->plain))};
}

float FontLibrary::kerning(const Key& key, char32_t a, char32_t b) {
    Sized* s = sized(key);
    if (!s) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(s->plain, a, b));
}

// Fills pages in rows, left to right, each row as high as its tallest glyph. On a fresh page a 20
// x 30 glyph lands at (1, 1) and the next one in the row at (22, 1). Only the newest page is
// filled; room left on older ones stays empty.
bool FontLibrary::place(int w, int h, int& page, int& x, int& y) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize || !renderer_) return false;
    if (pages_.empty() || shelfX_ + w + kPadding > kPageSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPadding > kPageSize) {
        TextureId t = renderer_->createTexture(kPageSize, kPageSize);
        if (t == Renderer::kNoTexture) return false;
        pages_.push_back(t);
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    shelfX_ += w + kPadding;
    shelfH_ = std::max(shelfH_, h + kPadding);
    return true;
}

const FontLibrary::Glyph* FontLibrary::glyph(const Key& key, char32_t c) {
    Sized* s = sized(key);
    if (!s) return nullptr;
    if (auto it = s->glyphs.find(c); it != s->glyphs.end()) return &it->second;

    // Stored before drawing, so a glyph that fails to render or finds no room is kept as a blank
    // with its advance and not tried again.
    Glyph& g = s->glyphs[c];
    char32_t shown = c;
    // Falls back to the replacement character, then to a question mark. The result is cached under
    // the character asked for.
    if (!TTF_GlyphIsProvided32(s->plain, shown)) shown = 0xFFFD;
    if (!TTF_GlyphIsProvided32(s->plain, shown)) shown = U'?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(s->plain, shown, &minx, &maxx, &miny, &maxy, &adv);
    g.advance = static_cast<float>(adv);
    // Blanks cached for want of a renderer do not last: binding the first one clears the cache.
    if (c == U' ' || c == U'\t' || c == 0x00A0 || !renderer_) return &g;

    SDL_Surface* raw = TTF_RenderGlyph32_Blended(s->font, shown, SDL_Color{255, 255, 255, 255});
    if (!raw) return &g;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return &g;

    // Only the inked part goes into the atlas.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    int page = 0, ax = 0, ay = 0;
    // With no ink found, x1 is still -1 and the glyph stays blank.
    if (x1 >= x0 && place(x1 - x0 + 1, y1 - y0 + 1, page, ax, ay)) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        // Glyph pixels are white; the text's colour is the vertex colour.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + (y0 + y) * rgba->pitch;
            for (int x = 0; x < w; ++x) {
                uint8_t* d = &px[(static_cast<size_t>(y) * w + x) * 4];
                d[0] = d[1] = d[2] = 255;
                d[3] = row[(x0 + x) * 4 + 3];
            }
        }
        renderer_->updateTexture(pages_[page], ax, ay, w, h, px.data());
        // The rendered glyph has its pen at x = max(0, -minx) and its
        // baseline at the ascent, both pushed in by an outline's width.
        float originX = static_cast<float>(std::max(0, -minx) + key.outline);
        float originY = static_cast<float>(TTF_FontAscent(s->plain) + key.outline);
        g.inked = true;
        g.texture = pages_[page];
        float ps = static_cast<float>(kPageSize);
        g.uv = {ax / ps, ay / ps, w / ps, h / ps};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        // Rows above the baseline come out negative: with an ascent of 15 and an outline of 2 the
        // baseline is at 17, so ink starting at row 5 gives -12.
        g.offset = {x0 - originX, y0 - originY};
        ++rasterized_;
    }
    SDL_FreeSurface(rgba);
    return &g;
}

}  // namespace pb
