/*
 * Holds a set of layers as one bit each in a 32-bit value. The methods leave the mask as it is and
 * return a new one, so results must be kept. A layer outside 0..31 is never contained, and adding
 * or removing it changes nothing.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

namespace pb {

// A set of physics layers (0..31) for queries and collision rows.
class LayerMask {
  public:
    constexpr LayerMask() = default;
    // Explicit, so a layer number cannot pass for a mask: the bits 3 mean layers 0 and 1.
    constexpr explicit LayerMask(uint32_t bits) : bits_(bits) {}

    static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask none() { return LayerMask(0u); }
    static constexpr LayerMask of(std::initializer_list<int> layers) {
        LayerMask m;
        for (int l : layers)
            m = m.with(l);
        return m;
    }

    constexpr uint32_t bits() const { return bits_; }
    constexpr bool contains(int layer) const {
        // The range is tested first because shifting by a negative count or by 32 is undefined.
        return layer >= 0 && layer < 32 && (bits_ >> layer) & 1u;
    }
    constexpr LayerMask with(int layer) const {
        return layer >= 0 && layer < 32 ? LayerMask(bits_ | (1u << layer)) : *this;
    }
    constexpr LayerMask without(int layer) const {
        return layer >= 0 && layer < 32 ? LayerMask(bits_ & ~(1u << layer)) : *this;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits_ | o.bits_); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(bits_ & o.bits_); }
    constexpr LayerMask operator~() const { return LayerMask(~bits_); }
    constexpr bool operator==(const LayerMask&) const = default;

  private:
    uint32_t bits_ = 0;
};

}  // namespace pb
