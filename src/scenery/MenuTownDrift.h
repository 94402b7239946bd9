#pragma once

#include "platform/engine/Component.h"

namespace pb {

// Carries the menu's camera slowly along the town and back, easing at the
// turns, so the houses, hills and clouds slide past behind the menu.
class MenuTownDrift : public Component {
  public:
    float centreX = -2.5f;
    float reach = 9;    // world units either side
    float period = 70;  // seconds for there and back
    void onFrame() override;

  private:
    float t_ = 0;
};

}  // namespace pb
