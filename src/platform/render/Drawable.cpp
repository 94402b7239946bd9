/*
 * Keeps the enabled drawables in one shared list and hands them out in drawing order. Enabling,
 * disabling and changes of layer or order only mark the list dirty; the sort waits for the next
 * call of sorted(), so many changes in a frame cost one sort.
 */
#include "platform/render/Drawable.h"

#include <algorithm>
#include <set>

#include "platform/engine/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/SortingLayers.h"

namespace pb {

namespace {

uint64_t g_drawables = 0;

}  // namespace

struct DrawList::Lists {
    LiveList<Drawable, &Drawable::liveIndex_> live;
    std::vector<Drawable*> sorted;
    bool dirty = true;
    uint32_t layersVersion = 0;
};
DrawList::Lists& DrawList::lists() {
    static Lists l;
    return l;
}

Drawable::Drawable() : creation_(++g_drawables) {}

Drawable::~Drawable() {
    // Does nothing if onDisable has already taken it out, since remove checks liveIndex_.
    DrawList::remove(this);
}

void Drawable::onEnable() {
    DrawList::add(this);
}

void Drawable::onDisable() {
    DrawList::remove(this);
}

void Drawable::setSortingLayer(std::string_view name) {
    if (name == layer_) return;
    layer_ = std::string(name);
    // The cached rank belongs to the old name; without this layerRank would go on returning it
    // until the layers change.
    rankVersion_ = 0;
    if (liveIndex_ >= 0) DrawList::markDirty();
}

void Drawable::setOrderInLayer(int order) {
    if (order == order_) return;
    order_ = order;
    if (liveIndex_ >= 0) DrawList::markDirty();
}

int Drawable::layerRank() const {
    if (rankVersion_ != SortingLayers::version()) {
        int r = SortingLayers::rank(layer_);
        if (r < 0) {
            static std::set<std::string, std::less<>> reported;
            if (reported.insert(layer_).second)
                Log::error("Unknown sorting layer " + layer_ + "; drawing in Default");
            // Rank 0 stands in if even the default layer is unknown.
            r = std::max(SortingLayers::rank(SortingLayers::kDefault), 0);
        }
        rank_ = r;
        rankVersion_ = SortingLayers::version();
    }
    return rank_;
}

void DrawList::add(Drawable* d) {
    lists().live.add(d);
    lists().dirty = true;
}

void DrawList::remove(Drawable* d) {
    if (d->liveIndex_ < 0) return;
    lists().live.remove(d);
    lists().dirty = true;
}

void DrawList::markDirty() {
    lists().dirty = true;
}

const std::vector<Drawable*>& DrawList::sorted() {
    Lists& l = lists();
    // A change of the sorting layers can move drawables that were not touched themselves.
    if (l.layersVersion != SortingLayers::version()) {
        l.layersVersion = SortingLayers::version();
        l.dirty = true;
    }
    if (!l.dirty) return l.sorted;
    l.live.compact();
    l.sorted.assign(l.live.items().begin(), l.live.items().end());
    std::sort(l.sorted.begin(), l.sorted.end(), [](const Drawable* a, const Drawable* b) {
        int ra = a->layerRank(), rb = b->layerRank();
        if (ra != rb) return ra < rb;
        if (a->order_ != b->order_) return a->order_ < b->order_;
        // Creation numbers are unique, so ties cannot occur and the unstable std::sort gives the
        // same order each time.
        return a->creation_ < b->creation_;
    });
    l.dirty = false;
    return l.sorted;
}

size_t DrawList::count() {
    return lists().live.count();
}

}  // namespace pb
