#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/ArtCatalogue.h"
#include "platform/render/Sprite.h"

namespace pb {

class Renderer;
struct Image;

// Every picture of the game packed onto a few large textures, so that the
// world draws in a handful of batched calls. Built at start-up from the baked
// art; a missing or broken picture is logged with its file and drawn as a
// magenta stand-in, never a crash.
//
// Besides the art there are built-in sprites: "builtin/white" (a solid patch
// for fills and lines), "builtin/dot" (a soft round dot for particles),
// "builtin/font" (the debug font) and "builtin/missing" (the stand-in).
class Atlas {
  public:
    struct Options {
        int maxPageSize = 4096;  // limited further by what the renderer allows
        int padding = 2;         // pixels around each picture, copies of its edge
    };
    static std::unique_ptr<Atlas> build(Renderer& renderer, const std::string& artDir,
                                        const Options& options);
    static std::unique_ptr<Atlas> build(Renderer& renderer, const ArtCatalogue& catalogue,
                                        const Options& options);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // nullptr when no sprite has that name.
    const Sprite* find(std::string_view name) const;
    // The stand-in when no sprite has that name; the first miss of each name
    // is logged.
    const Sprite& get(std::string_view name) const;

    const Sprite& white() const { return *white_; }
    const Sprite& dot() const { return *dot_; }
    const Sprite& font() const { return *font_; }
    const Sprite& missing() const { return *missing_; }

    // The art (not the built-ins), sorted by name.
    const std::vector<const Sprite*>& art() const { return art_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    TextureId pageTexture(int page) const { return pages_[page]; }
    // How long the build took (reading, packing and uploading), in seconds.
    double buildSeconds() const { return buildSeconds_; }
    // Distinct for every atlas built in this run, so that cached sprite
    // lookups notice a new atlas.
    uint32_t generation() const { return generation_; }

  private:
    Atlas(Renderer& r) : renderer_(r) {}
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    Renderer& renderer_;
    std::vector<Sprite> sprites_;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> byName_;
    std::vector<const Sprite*> art_;
    std::vector<TextureId> pages_;
    const Sprite* white_ = nullptr;
    const Sprite* dot_ = nullptr;
    const Sprite* font_ = nullptr;
    const Sprite* missing_ = nullptr;
    mutable std::set<std::string, std::less<>> reportedMissing_;
    double buildSeconds_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace pb
