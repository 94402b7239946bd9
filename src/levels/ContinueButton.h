#pragma once

#include <vector>

#include "platform/engine/SceneObject.h"
#include "state/ResultsScreen.h"

namespace pb {

// The results screen of a won level or a finished deathmatch run. The battle
// camera sets its flags (moveUI, isPassedLevel) when the battle ends; while
// `moveUI` is set, the battle UI in `gosToMove` slides to the height of
// `pointToMove`.
class ContinueButton : public ResultsScreen {
  public:
    std::vector<ObjectRef> gosToMove;
    ObjectRef pointToMove;
    bool starsPlayed = false;
    static inline bool FinalMenuIsStarted = false;

    static constexpr float kSlideSpeed = 2;  // units per second

    void onStart() override { FinalMenuIsStarted = false; }
    void onFrame() override;
    // Shows the results screen.
    void SetFinalMenu() override;
};

}  // namespace pb
