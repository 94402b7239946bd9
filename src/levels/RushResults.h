#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// Leads a battle won by the rush spawner's time limit to the results screen,
// as a won level does, but without unlocking a campaign level: the spawner
// only flags the win, so without this the player would be left on the field.
class RushResults : public Component {
  public:
    float secondsBeforeResults = 3;  // the camera's moment on the bus first

    void onFrame() override;

  private:
    Routine showResults();
    bool started_ = false;
};

}  // namespace pb
