/*
 * Loads and caches the pictures used for stamps, and applies a stamp to the destructible sprites
 * on chosen object layers. The cache is shared by all callers and belongs to one art folder.
 */
#include "platform/render/StampLayer.h"

#include <map>

#include "platform/device/Paths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ArtCatalogue.h"
#include "platform/render/DestructibleSprite.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"

namespace pb {
namespace {

struct PictureCache {
    std::string dir;
    bool scanned = false;
    std::map<std::string, ArtCatalogue::Entry, std::less<>> entries;
    std::map<std::string, StampLayer::Picture, std::less<>> pictures;
    std::map<std::string, bool, std::less<>> failed;
};

PictureCache& cache() {
    static PictureCache c;
    return c;
}

// The running render system's folder wins if it is set; otherwise the standard asset folder is
// used.
std::string artDir() {
    if (Engine::exists())
        if (auto* rs = Engine::current().system<RenderSystem>())
            if (!rs->config().artDir.empty()) return rs->config().artDir;
    return assetPath("art");
}

}  // namespace

// The returned pointer leads into a std::map, so loading more pictures leaves it valid, but
// forgetPictures() or a change of art folder ends it.
const StampLayer::Picture* StampLayer::picture(std::string_view sprite) {
    PictureCache& c = cache();
    std::string dir = artDir();
    if (!c.scanned || dir != c.dir) {
        c = {};
        c.dir = dir;
        c.scanned = true;
        // The catalogue is read once; the pictures one by one as stamps need them.
        ArtCatalogue art = ArtCatalogue::scan(dir);
        for (const ArtCatalogue::Entry& e : art.entries())
            c.entries.emplace(e.name, e);
    }
    if (auto it = c.pictures.find(sprite); it != c.pictures.end()) return &it->second;
    // Failures are remembered too, so a missing or unreadable picture costs one attempt until the
    // cache is reset.
    if (c.failed.contains(sprite)) return nullptr;
    auto entry = c.entries.find(sprite);
    auto image = std::make_shared<Image>();
    if (entry == c.entries.end() || !Image::load(entry->second.path, *image) || image->empty()) {
        c.failed.emplace(std::string(sprite), true);
        return nullptr;
    }
    Picture p{std::move(image), entry->second.pivot};
    return &c.pictures.emplace(std::string(sprite), std::move(p)).first->second;
}

void StampLayer::forgetPictures() {
    cache() = {};
}

int StampLayer::stamp(const Stamp& s, uint32_t layerMask) {
    int touched = 0;
    // A copy: a stamp never adds or removes sprites, but stays safe if it did.
    std::vector<DestructibleSprite*> sprites = DestructibleSprite::all();
    for (DestructibleSprite* d : sprites) {
        int layer = d->object().layer();
        // The range check comes first because shifting a 32-bit mask by 32 or more is undefined. A
        // mask of 5 selects layers 0 and 2.
        if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) continue;
        if (d->stamp(s)) ++touched;
    }
    return touched;
}

}  // namespace pb
