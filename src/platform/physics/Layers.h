#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/physics/LayerMask.h"

namespace pb {

// The physics layer table: up to 32 named layers and which pairs of layers
// make contacts. The content fills it in at start-up; every pair collides
// until told otherwise. Layer 0 is "Default".
class Layers {
  public:
    static constexpr int kCount = 32;

    Layers();

    // Names a layer; a name may be given to one layer only.
    void define(int layer, std::string name);
    // The number of a named layer, or -1 (with an error line) if unknown.
    int index(std::string_view name) const;
    // The number, or -1 without complaint.
    int find(std::string_view name) const;
    const std::string& name(int layer) const;
    // A mask of named layers; unknown names are reported and left out.
    LayerMask mask(std::initializer_list<std::string_view> names) const;

    bool collides(int a, int b) const {
        if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
        return (rows_[a] >> b) & 1u;
    }
    void setCollides(int a, int b, bool collide);
    // The whole row of `layer`: the layers it meets.
    LayerMask collisionMask(int layer) const;
    void setCollisionMask(int layer, LayerMask mask);

    // Bumps on every change of the matrix, so the world can re-filter contacts.
    uint32_t version() const { return version_; }

  private:
    std::array<std::string, kCount> names_;
    std::array<uint32_t, kCount> rows_;
    uint32_t version_ = 0;
};

}  // namespace pb
