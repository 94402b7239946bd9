#pragma once

#include "platform/physics/Collider.h"

namespace pb {

// An axis-aligned box in its object's frame, centred on the offset.
class BoxCollider : public Collider {
  public:
    explicit BoxCollider(Vec2 size = {1, 1}) : size_(size) {}

    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

  protected:
    Outline outline(const Affine2& toBody) const override;

  private:
    Vec2 size_;
};

}  // namespace pb
