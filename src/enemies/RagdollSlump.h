#pragma once

#include "platform/engine/Component.h"

namespace pb {

// How a joint gives way when its enemy dies: for a moment it is driven (or
// held) by its motor, then it goes limp with its own friction. Knees that fold
// and hips that stay stiff for a blink make the body drop like a weight
// instead of folding up on its feet.
class RagdollSlump : public Component {
  public:
    float speed = 0;    // degrees per second; 0 holds the joint as it is
    float torque = 10;  // the most the joint pushes with while it gives way
    float seconds = 0.3f;

    // Called by PartsOfEnemy when the rag doll starts.
    void start();

  private:
    Routine giveWay(float friction);
};

}  // namespace pb
