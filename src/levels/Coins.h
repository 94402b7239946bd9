#pragma once

#include "enemies/ICoinDisplay.h"
#include "platform/engine/Component.h"

namespace pb {

// The coin balance of the battle and menu screens; it plays its animation
// when coins come in (a kill, a mission reward).
class Coins : public Component, public ICoinDisplay {
  public:
    // Fires "PLAY" on the object's animator, when it has one.
    void PlayAnimation() override;
};

}  // namespace pb
