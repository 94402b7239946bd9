#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Particles;

// The energy coin a sputnik drops. It falls to a random height, lies there
// for 10 s and then vanishes; near the bus it is pulled in, and touching the
// bus gives one unit of energy.
class CoinDrop : public Component {
  public:
    float speed = 1;  // falling speed
    float y = 0;      // where it stops falling
    Ref<Particles> particleEffect;
    ObjectRef bus;
    float distance = 0;

    // Coins collected in this battle (reset with the sputnik button).
    static inline int coinsCollected = 0;

    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(Collider& other) override;

    // A coin this close to the bus flies to it at this speed.
    static constexpr float kPullDistance = 2.3f;
    static constexpr float kPullSpeed = 8;
    static constexpr float kLifeAfterLanding = 10;

  private:
    bool landed_ = false;
    bool taken_ = false;
};

}  // namespace pb
