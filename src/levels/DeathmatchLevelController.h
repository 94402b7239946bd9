#pragma once

#include "platform/engine/Component.h"

namespace pb {

// Runs the waves of a deathmatch run.
class DeathmatchLevelController : public Component {
  public:
    // This run has beaten the stored best ("maxWavesPassed").
    static inline bool newRecordSet = false;
    // Enemies of the run still alive; each death counts down.
    int EnemiesAlive = 0;
};

}  // namespace pb
