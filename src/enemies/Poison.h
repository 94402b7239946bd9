#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/LayerMask.h"

namespace pb {

// A thrown flask of poison: it breaks on the first school or box it comes
// within `radius` of, hurting it and leaving a poison cloud on it, and is
// gone after 8 seconds if it meets none.
class Poison : public Component {
  public:
    bool startedFlying = false;
    float damage = 0;
    bool isRight = false;
    float radius = 0.5f;                    // 0.2 against boxes
    std::string particleEffectOnExplosion;  // the cloud's template
    float rotationSpeed = 0;                // degrees per frame
    bool isAiming = false;
    ObjectRef target;

    void onStart() override;
    void onFrame() override;

    static constexpr float kLifetime = 8;
    static constexpr float kSpinMin = 15, kSpinMax = 20;
    static constexpr float kCloudShift = 0.1f;

  private:
    void explode(SceneObject& obj);
    LayerMask mask_ = LayerMask::none();
};

}  // namespace pb
