#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace pb {

// Sends small figures of children out of a school's door now and then, in
// two lanes: the upper one from the start, the lower one a little later.
class ChildrenSpawner : public Component {
  public:
    // Scene data.
    std::string cir;  // the figure's template (it carries a cirScript)
    bool isCenter = false;
    bool firstTime1 = true;  // the upper lane has not spawned yet
    bool firstTime2 = true;  // the lower lane has not spawned yet

    // Seconds: the first wait, and the wait between two figures of a lane.
    static constexpr float kFirstWaitMax = 2;
    static constexpr float kPauseMin = 6.5f, kPauseMax = 8;

    void onStart() override;

  private:
    Routine UpperLane();
    Routine LowerLane();
    void spawn(bool up);
};

}  // namespace pb
