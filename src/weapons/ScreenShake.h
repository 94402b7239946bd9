#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// A short shake of the picture for a big blast. The main camera's own object
// is nudged and the nudge is taken back every frame, so whatever moves the
// camera (the rig that follows the bus, its clips) keeps doing so and the
// camera ends exactly where it would have been. Blasts at the same time add
// up into one nudge.
class ScreenShake : public Component {
  public:
    float amplitude = 0.15f;  // world units at the start
    float seconds = 0.35f;
    float frequency = 30;  // swings per second

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    void onFrame() override;

  private:
    Vec3 nudge(double now) const;
    static void withdraw();

    double started_ = -1;

    // The one nudge on the camera, shared by every shake running.
    struct Shared {
        std::vector<ScreenShake*> running;
        ObjectRef camera;
        bool applied = false;
        Vec3 base, left;  // the camera's local position without and with it
        uint64_t frame = 0;
    };
    static Shared& shared();
};

}  // namespace pb
