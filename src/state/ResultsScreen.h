#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The results screen that the end of a battle opens (levels/ContinueButton,
// on the object tagged "ContinueButton"): the battle's end sets its flags,
// then shows it.
class ResultsScreen : public Component {
  public:
    // Slide the battle UI aside to make room for the results.
    bool moveUI = false;
    // This win was the first win of the furthest level.
    bool isPassedLevel = false;

    // Shows the results screen.
    virtual void SetFinalMenu() = 0;
};

}  // namespace pb
