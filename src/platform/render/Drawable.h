#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/render/LiveList.h"

namespace pb {

class DrawContext;

// A component that draws into the world: sprites, particles, labels. The
// world is drawn by sorting layer, then order in layer, then the order the
// components were made in.
class Drawable : public Component {
  public:
    Drawable();
    ~Drawable() override;
    void onEnable() override;
    void onDisable() override;

    // An unknown name is logged once and draws in "Default".
    void setSortingLayer(std::string_view name);
    const std::string& sortingLayer() const { return layer_; }
    void setOrderInLayer(int order);
    int orderInLayer() const { return order_; }
    uint64_t creationIndex() const { return creation_; }

    // Appends this component's quads; called only while it is active and enabled.
    virtual void draw(DrawContext& ctx) = 0;

    // The place of the sorting layer in the current order.
    int layerRank() const;

  private:
    friend class DrawList;
    int liveIndex_ = -1;
    friend class LiveList<Drawable, &Drawable::liveIndex_>;
    std::string layer_{"Default"};
    int order_ = 0;
    uint64_t creation_;
    mutable int rank_ = 0;
    mutable uint32_t rankVersion_ = 0;
};

}  // namespace pb
