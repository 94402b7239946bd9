/*
 * Turns a catalogue into packed textures and a table of sprites found by name. build decodes and
 * pads the pictures on several threads, packs them together with four built-ins, uploads them, and
 * then makes one sprite per built-in and per catalogue entry, whether or not its picture loaded.
 * The built-ins hold sprite indices 0 to 3, and later steps depend on those numbers. Pointers into
 * the sprite list are taken only once it has stopped growing, and they are valid as long as the
 * atlas lives.
 */
#include "platform/render/Atlas.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/render/AtlasPacker.h"
#include "platform/render/DebugFont.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace pb {

namespace {

// Incremented before use, so the first atlas gets 1. Atomic, so that builds on different threads
// still draw different numbers.
std::atomic<uint32_t> g_generation{0};

Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img{w, h, {}};
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    // The buffer is already zeroed, so a fully transparent black image needs no loop.
    if ((r | g | b | a) == 0) return img;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = a;
    }
    return img;
}

// The colour is white everywhere and only alpha fades, so filtering at the rim does not mix in a
// dark fringe.
Image softDot(int size) {
    Image img = solid(size, size, 255, 255, 255, 0);
    float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (size * 0.5f);
            float t = std::clamp(1.f - d, 0.f, 1.f);
            // Smoothstep of the distance from the rim: halfway out t is 0.5 and alpha is 128, and
            // from the radius outwards it is 0. Adding 0.5 rounds to the nearest value.
            img.pixel(x, y)[3] = static_cast<uint8_t>(255.f * t * t * (3 - 2 * t) + 0.5f);
        }
    return img;
}

// Magenta with a darker check, so that it reads as "missing" at any size.
Image standIn(int size) {
    Image img = solid(size, size, 255, 0, 255, 255);
    // Integer division makes a 4 x 4 check. At size 32 each cell is 8 pixels wide, and cells whose
    // column and row add up to an odd number are darkened.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (((x * 4 / size) + (y * 4 / size)) % 2)
                img.pixel(x, y)[0] = 160, img.pixel(x, y)[2] = 160;
    return img;
}

// The picture with its edge pixels repeated into a border of `pad`, so that
// filtering at a sprite's edge never picks up a neighbour on the page.
Image extruded(const Image& src, int pad) {
    Image out;
    out.width = src.width + 2 * pad;
    out.height = src.height + 2 * pad;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    const size_t row = static_cast<size_t>(src.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        // Rows outside the picture repeat its first or last row: with a pad of 2, output rows 0 to
        // 2 all copy source row 0. The source needs at least one row and one column, which is why
        // loadAll passes on only pictures that are not empty.
        const uint8_t* s = src.pixel(0, std::clamp(y - pad, 0, src.height - 1));
        uint8_t* d = out.pixel(pad, y);
        std::memcpy(d, s, row);
        for (int x = 1; x <= pad; ++x) {
            // Copies the row's first pixel outwards to the left and its last pixel to the right.
            // In the border rows this also fills the corners.
            std::memcpy(d - 4 * x, s, 4);
            std::memcpy(d + row + 4 * (x - 1), s + row - 4, 4);
        }
    }
    return out;
}

// Decodes the pictures on a few threads: reading PNGs is most of start-up.
// Each comes back already extruded by `pad`.
std::vector<char> loadAll(const std::vector<ArtCatalogue::Entry>& entries, int pad,
                          std::vector<Image>& images) {
    images.assign(entries.size(), Image{});
    // Both vectors have their full size before any thread starts, and each thread writes only the
    // elements it claimed, so no lock is needed. A vector<bool> would not do here: its elements
    // share bytes, and neighbouring writes would race.
    std::vector<char> ok(entries.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread, so slow pictures do not
        // hold up a fixed share of the work.
        for (size_t i = next++; i < entries.size(); i = next++) {
            Image plain;
            ok[i] = Image::load(entries[i].path, plain) && !plain.empty();
            if (ok[i]) images[i] = extruded(plain, pad);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // One thread for every 8 pictures: 20 entries use at most 2 threads, and fewer than 16 use
    // one.
    n = std::min<unsigned>(n, static_cast<unsigned>(std::max<size_t>(entries.size() / 8, 1)));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < n; ++t)
        threads.emplace_back(work);
    // The calling thread takes a share too, which is why the loop above starts at 1.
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
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Atlas> atlas(new Atlas(renderer));
    atlas->generation_ = ++g_generation;

    int pageSize = options.maxPageSize;
    if (renderer.maxTextureSize() > 0) pageSize = std::min(pageSize, renderer.maxTextureSize());

    // The same clamped value pads the pictures here and is taken off again in regionOf; the two
    // must agree.
    const int pad = std::max(options.padding, 0);
    const auto& entries = catalogue.entries();
    std::vector<Image> images;
    std::vector<char> ok = loadAll(entries, pad, images);
    // The log lines come here, in catalogue order, not from the threads.
    for (size_t i = 0; i < entries.size(); ++i) {
        // Larger than a page: a page of its own, if the renderer takes it.
        const int limit = renderer.maxTextureSize();
        // The size tested includes the padding: with a limit of 4096 and a pad of 2, a picture
        // 4093 pixels wide is refused.
        if (ok[i] && limit > 0 && (images[i].width > limit || images[i].height > limit)) {
            images[i] = {};
            Log::error("The picture " + entries[i].path + " is larger than a texture may be (" +
                       std::to_string(limit) + " px)");
            ok[i] = 0;
        }
        if (!ok[i])
            Log::error("The sprite " + entries[i].name + " is shown as a magenta stand-in: " +
                       entries[i].path + " is missing or broken");
    }

    // What goes onto the pages: the built-ins, then every picture that loaded.
    std::vector<Image> builtins;
    // The order of these four must match builtinNames and the fixed indices 0 to 3 used further
    // down.
    builtins.push_back(extruded(solid(8, 8, 255, 255, 255, 255), pad));
    builtins.push_back(extruded(softDot(32), pad));
    builtins.push_back(extruded(DebugFont::image(), pad));
    builtins.push_back(extruded(standIn(32), pad));
    const char* builtinNames[] = {"builtin/white", "builtin/dot", "builtin/font",
                                  "builtin/missing"};

    // Holds pointers into builtins and images, so neither vector may be resized from here on.
    std::vector<const Image*> pictures;
    for (const Image& b : builtins)
        pictures.push_back(&b);
    // Failed pictures are left out, so a position in this list is not an entry index.
    for (size_t i = 0; i < entries.size(); ++i)
        if (ok[i]) pictures.push_back(&images[i]);

    std::vector<AtlasPacker::Size> sizes;
    for (const Image* p : pictures)
        sizes.push_back({p->width, p->height});
    AtlasPacker::Result packed = AtlasPacker::pack(sizes, pageSize);

    // Each picture goes straight to its place on the page's texture; the gaps
    // between pictures are never sampled, so they are left as they are.
    for (const auto& pg : packed.pages)
        atlas->pages_.push_back(
            renderer.createTexture(pg.w, pg.h, nullptr, 0, Renderer::Filter::Linear, false));
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& pl = packed.places[i];
        const Image& padded = *pictures[i];
        renderer.updateTexture(atlas->pages_[pl.page], pl.x, pl.y, padded.width, padded.height,
                               padded.rgba.data());
    }

    // The region leaves out the padding. A picture 64 pixels wide, packed at x = 0 with a pad of 2
    // on a page 256 wide, gets u = 2/256 and a width of 64/256.
    auto regionOf = [&](size_t pictureIndex, Sprite& s) {
        const auto& pl = packed.places[pictureIndex];
        const float pw = static_cast<float>(packed.pages[pl.page].w);
        const float ph = static_cast<float>(packed.pages[pl.page].h);
        const Image& pic = *pictures[pictureIndex];
        s.page = pl.page;
        s.texture = atlas->pages_[pl.page];
        const float w = static_cast<float>(pic.width - 2 * pad);
        const float h = static_cast<float>(pic.height - 2 * pad);
        s.uv = {(pl.x + pad) / pw, (pl.y + pad) / ph, w / pw, h / ph};
        s.width = w;
        s.height = h;
    };

    atlas->sprites_.reserve(builtins.size() + entries.size());
    for (size_t b = 0; b < builtins.size(); ++b) {
        Sprite s;
        s.name = builtinNames[b];
        regionOf(b, s);
        atlas->sprites_.push_back(std::move(s));
    }
    // Moves on only for entries that loaded, in the order they were added to pictures, which keeps
    // the two lists in step.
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
    // Gives the built-in the same one-unit size as its copies; its uv still spans the whole
    // 32-pixel picture.
    atlas->sprites_[3].standIn = true;
    atlas->sprites_[3].width = atlas->sprites_[3].height = Sprite::kPixelsPerUnit;

    for (size_t i = 0; i < atlas->sprites_.size(); ++i) {
        // emplace keeps the first sprite under a name. The built-ins come first, so art with the
        // same name cannot replace them in lookups.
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

// The pages are released through the renderer, so it must outlive the atlas.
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
    // insert reports whether the name was new, which limits the log to one line per name for each
    // atlas, even when a sprite is asked for every frame.
    if (reportedMissing_.insert(std::string(name)).second)
        Log::error("Sprite not found: " + std::string(name));
    return *missing_;
}

}  // namespace pb
