#include "platform/render/Atlas.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/render/AtlasPacker.h"
#include "platform/render/DebugFont.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace pb {

namespace {

std::atomic<uint32_t> g_generation{0};

Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img{w, h, {}};
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = a;
    }
    return img;
}

Image softDot(int size) {
    Image img = solid(size, size, 255, 255, 255, 0);
    float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (size * 0.5f);
            float t = std::clamp(1.f - d, 0.f, 1.f);
            img.pixel(x, y)[3] = static_cast<uint8_t>(255.f * t * t * (3 - 2 * t) + 0.5f);
        }
    return img;
}

// Magenta with a darker check, so that it reads as "missing" at any size.
Image standIn(int size) {
    Image img = solid(size, size, 255, 0, 255, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (((x * 4 / size) + (y * 4 / size)) % 2)
                img.pixel(x, y)[0] = 160, img.pixel(x, y)[2] = 160;
    return img;
}

// Copies the picture into the page with its edge pixels repeated into the
// padding, so that filtering at a sprite's border never picks up a neighbour.
void blitExtruded(Image& page, const Image& src, int x0, int y0, int pad) {
    for (int y = -pad; y < src.height + pad; ++y) {
        int sy = std::clamp(y, 0, src.height - 1);
        int py = y0 + y;
        if (py < 0 || py >= page.height) continue;
        for (int x = -pad; x < src.width + pad; ++x) {
            int sx = std::clamp(x, 0, src.width - 1);
            int px = x0 + x;
            if (px < 0 || px >= page.width) continue;
            const uint8_t* s = src.pixel(sx, sy);
            uint8_t* d = page.pixel(px, py);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = s[3];
        }
    }
}

// Decodes the pictures on a few threads: reading PNGs is most of start-up.
std::vector<char> loadAll(const std::vector<ArtCatalogue::Entry>& entries,
                          std::vector<Image>& images) {
    images.assign(entries.size(), Image{});
    std::vector<char> ok(entries.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < entries.size(); i = next++)
            ok[i] = Image::load(entries[i].path, images[i]) && !images[i].empty();
    };
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    n = std::min<unsigned>(n, static_cast<unsigned>(std::max<size_t>(entries.size() / 8, 1)));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < n; ++t)
        threads.emplace_back(work);
    work();
    for (auto& t : threads)
        t.join();
    return ok;
}

}  // namespace

std::unique_ptr<Atlas> Atlas::build(Renderer& renderer, const std::string& artDir,
                                    const Options& options) {
    return build(renderer, ArtCatalogue::scan(artDir), options);
}

std::unique_ptr<Atlas> Atlas::build(Renderer& renderer, const ArtCatalogue& catalogue,
                                    const Options& options) {
    auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<Atlas> atlas(new Atlas(renderer));
    atlas->generation_ = ++g_generation;

    int pageSize = options.maxPageSize;
    if (renderer.maxTextureSize() > 0) pageSize = std::min(pageSize, renderer.maxTextureSize());

    const auto& entries = catalogue.entries();
    std::vector<Image> images;
    std::vector<char> ok = loadAll(entries, images);
    // The log lines come here, in catalogue order, not from the threads.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (ok[i] && (images[i].width > pageSize || images[i].height > pageSize)) {
            Log::error("The picture " + entries[i].path + " is larger than a texture may be (" +
                       std::to_string(pageSize) + " px)");
            ok[i] = 0;
        }
        if (!ok[i])
            Log::error("The sprite " + entries[i].name + " is shown as a magenta stand-in: " +
                       entries[i].path + " is missing or broken");
    }

    // What goes onto the pages: the built-ins, then every picture that loaded.
    std::vector<Image> builtins;
    builtins.push_back(solid(8, 8, 255, 255, 255, 255));
    builtins.push_back(softDot(32));
    builtins.push_back(DebugFont::image());
    builtins.push_back(standIn(32));
    const char* builtinNames[] = {"builtin/white", "builtin/dot", "builtin/font",
                                  "builtin/missing"};

    std::vector<const Image*> pictures;
    for (const Image& b : builtins)
        pictures.push_back(&b);
    for (size_t i = 0; i < entries.size(); ++i)
        if (ok[i]) pictures.push_back(&images[i]);

    const int pad = std::max(options.padding, 0);
    std::vector<AtlasPacker::Size> sizes;
    for (const Image* p : pictures)
        sizes.push_back({p->width + 2 * pad, p->height + 2 * pad});
    AtlasPacker::Result packed = AtlasPacker::pack(sizes, pageSize);

    std::vector<Image> pageImages;
    for (const auto& s : packed.pages)
        pageImages.push_back(solid(s.w, s.h, 0, 0, 0, 0));
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& pl = packed.places[i];
        blitExtruded(pageImages[pl.page], *pictures[i], pl.x + pad, pl.y + pad, pad);
    }
    for (const Image& page : pageImages)
        atlas->pages_.push_back(
            renderer.createTexture(page.width, page.height, page.rgba.data(), page.width * 4));

    auto regionOf = [&](size_t pictureIndex, Sprite& s) {
        const auto& pl = packed.places[pictureIndex];
        const Image& pg = pageImages[pl.page];
        const Image& pic = *pictures[pictureIndex];
        s.page = pl.page;
        s.texture = atlas->pages_[pl.page];
        s.uv = {
            static_cast<float>(pl.x + pad) / pg.width, static_cast<float>(pl.y + pad) / pg.height,
            static_cast<float>(pic.width) / pg.width, static_cast<float>(pic.height) / pg.height};
        s.width = static_cast<float>(pic.width);
        s.height = static_cast<float>(pic.height);
    };

    atlas->sprites_.reserve(builtins.size() + entries.size());
    for (size_t b = 0; b < builtins.size(); ++b) {
        Sprite s;
        s.name = builtinNames[b];
        regionOf(b, s);
        atlas->sprites_.push_back(std::move(s));
    }
    size_t picture = builtins.size();
    const Sprite missingRegion = atlas->sprites_[3];
    for (size_t i = 0; i < entries.size(); ++i) {
        Sprite s;
        if (ok[i]) {
            regionOf(picture++, s);
        } else {
            // A one-unit magenta square in the picture's place.
            s = missingRegion;
            s.width = s.height = Sprite::kPixelsPerUnit;
            s.standIn = true;
        }
        s.name = entries[i].name;
        s.pivot = entries[i].pivot;
        s.slice = entries[i].slice;
        atlas->sprites_.push_back(std::move(s));
    }
    atlas->sprites_[3].standIn = true;
    atlas->sprites_[3].width = atlas->sprites_[3].height = Sprite::kPixelsPerUnit;

    for (size_t i = 0; i < atlas->sprites_.size(); ++i) {
        atlas->byName_.emplace(atlas->sprites_[i].name, i);
        if (i >= builtins.size()) atlas->art_.push_back(&atlas->sprites_[i]);
    }
    std::sort(atlas->art_.begin(), atlas->art_.end(),
              [](const Sprite* a, const Sprite* b) { return a->name < b->name; });
    atlas->white_ = &atlas->sprites_[0];
    atlas->dot_ = &atlas->sprites_[1];
    atlas->font_ = &atlas->sprites_[2];
    atlas->missing_ = &atlas->sprites_[3];
    atlas->buildSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return atlas;
}

Atlas::~Atlas() {
    for (TextureId t : pages_)
        renderer_.destroyTexture(t);
}

const Sprite* Atlas::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &sprites_[it->second];
}

const Sprite& Atlas::get(std::string_view name) const {
    if (const Sprite* s = find(name)) return *s;
    if (reportedMissing_.insert(std::string(name)).second)
        Log::error("Sprite not found: " + std::string(name));
    return *missing_;
}

}  // namespace pb
