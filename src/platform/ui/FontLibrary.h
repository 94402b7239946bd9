#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/RectF.h"
#include "platform/render/Sprite.h"

typedef struct _TTF_Font TTF_Font;

namespace pb {

class Renderer;

// The game's fonts (DejaVu Sans, regular and bold, from the asset folder) at
// the pixel sizes texts need, with every glyph drawn once into shared atlas
// textures: a text that changes every frame (a timer, a health number) only
// looks its glyphs up. An outline is a second, fattened copy of the glyph.
class FontLibrary {
  public:
    enum class Face { Regular, Bold };
    static constexpr int kPageSize = 1024;

    struct Key {
        Face face = Face::Regular;
        int pixelSize = 16;
        int outline = 0;  // pixels
        auto operator<=>(const Key&) const = default;
    };
    struct Glyph {
        bool inked = false;  // blanks have an advance and nothing to draw
        TextureId texture = 0;
        RectF uv;
        Vec2 size;    // pixels
        Vec2 offset;  // from the pen on the baseline to the top-left, y down
        float advance = 0;
    };
    struct Metrics {
        float ascent = 0;
        float descent = 0;  // below the baseline, positive
        float lineHeight = 0;
    };

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Glyph textures belong to one renderer: another one starts afresh. The
    // game has one renderer for its whole run; code that replaces it (tests)
    // calls forgetRenderer() before the old one is destroyed, so that a new
    // renderer made at the same address is not taken for the old one.
    void bind(Renderer& renderer);
    void forgetRenderer();
    bool available(Face face);

    Metrics metrics(const Key& key);
    // nullptr when the font cannot be opened; a character the font lacks
    // gives the font's replacement glyph.
    const Glyph* glyph(const Key& key, char32_t c);
    float kerning(const Key& key, char32_t left, char32_t right);

    // How many glyphs were drawn into the atlas so far (each only once).
    uint64_t rasterized() const { return rasterized_; }
    int pages() const { return static_cast<int>(pages_.size()); }

    static std::string facePath(Face face);

  private:
    struct Sized {
        TTF_Font* font = nullptr;
        TTF_Font* plain = nullptr;  // the outline-less twin, for metrics
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    Sized* sized(const Key& key);
    bool place(int w, int h, int& page, int& x, int& y);
    void clear();

    Renderer* renderer_ = nullptr;
    std::map<Key, Sized> fonts_;
    std::map<Face, std::string> missing_;  // faces that failed to open, logged once
    std::vector<TextureId> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    uint64_t rasterized_ = 0;
    bool ttf_ = false;
};

}  // namespace pb
