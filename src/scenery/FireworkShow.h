#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace pb {

// Bursts of fireworks in the sky around the camera while its object is shown
// (it sits with the victory confetti).
class FireworkShow : public Component {
  public:
    std::string burstTemplate = "FireworkBurst";
    int bursts = 24;
    float minPause = 0.2f, maxPause = 0.45f;
    float spreadX = 7, minY = 1.5f, maxY = 4.5f;  // around the camera

    void onEnable() override;

  private:
    Routine show();
};

}  // namespace pb
