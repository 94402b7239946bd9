#pragma once

#include <string_view>

namespace pb {

class Atlas;
class FontLibrary;
class Renderer;
struct Sprite;

// What a graphic draws with: the renderer (screen pixels, y down), the
// sprite atlas and the fonts.
struct UiPainter {
    Renderer& renderer;
    const Atlas* atlas;
    FontLibrary& fonts;

    // The atlas's sprite of that name (the magenta stand-in if it has none),
    // nullptr without an atlas.
    const Sprite* sprite(std::string_view name) const;
};

}  // namespace pb
