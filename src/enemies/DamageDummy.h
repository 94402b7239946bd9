#pragma once

#include "enemies/IDamageable.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// Something enemies can beat that is not a school: the stand-in of the
// enemy parade, and a target for tests. It counts the hits, keeps its health
// (a fraction, like a school's) and shudders when hit.
class DamageDummy : public Component, public IDamageable {
  public:
    float Health = 1;
    int hits = 0;
    float lastDamage = 0;
    ObjectRef look;  // shudders on every hit; nothing when unset

    bool CanBeDamaged() const override { return canBeDamaged_; }
    void setCanBeDamaged(bool can) override { canBeDamaged_ = can; }
    void takeDamage(float amount) override;

    static constexpr float kShudder = 0.04f;
    static constexpr float kShudderSeconds = 0.18f;

  private:
    Routine shudder();
    bool canBeDamaged_ = true;
};

}  // namespace pb
