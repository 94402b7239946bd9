#pragma once

#include "platform/physics/Collider.h"

namespace pb {

// A circle centred on the offset. Under a scaled parent the radius follows
// the larger scale axis.
class CircleCollider : public Collider {
  public:
    // Radii run from above 0 to a million units; others are refused.
    explicit CircleCollider(float radius = 0.5f);

    float radius() const { return radius_; }
    void setRadius(float radius);

  protected:
    Outline outline(const Affine2& toBody) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace pb
