#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// A short shake of the picture for a big blast. It nudges the main camera's
// own object and takes its nudge back every frame, so whatever moves the
// camera (the rig that follows the bus, its clips) keeps doing so and the
// camera ends exactly where it would have been. Several blasts add up.
class ScreenShake : public Component {
  public:
    float amplitude = 0.15f;  // world units at the start
    float seconds = 0.35f;
    float frequency = 30;  // swings per second

    void onStart() override;
    void onFrame() override;
    void onDisable() override;

  private:
    void withdraw();

    ObjectRef camera_;
    Vec3 applied_{};  // the nudge now on the camera
    Vec3 left_{};     // the camera's local position as the nudge left it
    float age_ = 0;
    bool done_ = false;
};

}  // namespace pb
