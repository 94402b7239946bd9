#pragma once

#include "enemies/ICoinDisplay.h"
#include "platform/engine/Component.h"

namespace pb {

// Shows the player's coin balance ("Coins") on its object's text, and pulses
// when a reward comes in (the object's animator, if it has one).
class Coins : public Component, public ICoinDisplay {
  public:
    void onFrame() override;
    void PlayAnimation() override;
};

}  // namespace pb
