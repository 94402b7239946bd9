#include "platform/engine/Handle.h"

#include <vector>

namespace pb {
namespace {

struct Slot {
    Tracked* ptr = nullptr;
    uint32_t generation = 0;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};

// One table for the whole process rather than one per engine: generations go
// on counting across engines (tests make many), so a handle kept past its
// engine still reads as missing instead of answering for a newer object.
Table& table() {
    static Table t;
    return t;
}

}  // namespace

Tracked::Tracked() {
    auto& t = table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[slot_];
    s.ptr = this;
    generation_ = ++s.generation;  // generation 0 is never live
    if (generation_ == 0) generation_ = ++s.generation;
}

Tracked::~Tracked() {
    auto& t = table();
    t.slots[slot_].ptr = nullptr;
    t.free.push_back(slot_);
}

Tracked* Tracked::lookup(uint32_t slot, uint32_t generation) {
    auto& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.ptr : nullptr;
}

}  // namespace pb
