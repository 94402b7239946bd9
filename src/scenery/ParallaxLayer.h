#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pb {

// Slides a background layer with the camera by a share of the camera's move,
// so that far layers seem far: 1 stays fixed on screen, 0 stays in the world.
class ParallaxLayer : public Component {
  public:
    Vec2 factor{0, 0};
    Vec2 cameraAtRest{-2.5f, 0};  // where the camera was when the layer was laid out

    void onStart() override;
    void onFrame() override;

  private:
    Vec3 home_;
};

}  // namespace pb
