#pragma once

#include "platform/physics/Collider.h"

namespace pb {

// An axis-aligned box in its object's frame, centred on the offset.
class BoxCollider : public Collider {
  public:
    // Sizes run from above 0 to a million units; others are refused.
    explicit BoxCollider(Vec2 size = {1, 1});

    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

  protected:
    Outline outline(const Affine2& toBody) const override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace pb
