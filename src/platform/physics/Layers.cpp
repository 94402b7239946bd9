/*
 * Keeps the layer names and a matrix of one 32-bit row per layer, where bit b of row a says that a
 * meets b. Names are turned into numbers by find, which index and mask build on, and matrix
 * changes go through setCollides, which keeps both halves equal and bumps the version.
 */
#include "platform/physics/Layers.h"

#include "platform/engine/Log.h"

namespace pb {

Layers::Layers() {
    rows_.fill(0xFFFFFFFFu);
    names_[0] = "Default";
}

void Layers::define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::error("Physics layer out of range: " + std::to_string(layer));
        return;
    }
    // Takes the name from its earlier layer, so find has one answer.
    for (auto& n : names_)
        if (n == name) n.clear();
    names_[layer] = std::move(name);
}

int Layers::find(std::string_view name) const {
    // Layers without a name hold an empty string, which an empty name would match.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

int Layers::index(std::string_view name) const {
    int i = find(name);
    if (i < 0) Log::error("Unknown physics layer: " + std::string(name));
    return i;
}

const std::string& Layers::name(int layer) const {
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    return layer >= 0 && layer < kCount ? names_[layer] : empty;
}

LayerMask Layers::mask(std::initializer_list<std::string_view> names) const {
    LayerMask m;
    for (std::string_view n : names)
        m = m.with(index(n));
    return m;
}

void Layers::setCollides(int a, int b, bool collide) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) {
        Log::error("Physics layer out of range in the collision matrix");
        return;
    }
    // The matrix is symmetric: a meets b exactly when b meets a.
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
    ++version_;
}

LayerMask Layers::collisionMask(int layer) const {
    return layer >= 0 && layer < kCount ? LayerMask(rows_[layer]) : LayerMask::none();
}

void Layers::setCollisionMask(int layer, LayerMask mask) {
    // Changes the other layers' rows too: leaving 5 out of layer 3's mask also clears bit 3 in row
    // 5.
    for (int other = 0; other < kCount; ++other)
        setCollides(layer, other, mask.contains(other));
}

}  // namespace pb
