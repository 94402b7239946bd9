#pragma once

#include "platform/engine/Component.h"

namespace pb {

// Runs the waves of a deathmatch run.
class DeathmatchLevelController : public Component {
  public:
    // This run has beaten the stored best ("maxWavesPassed").
    static inline bool newRecordSet = false;
};

}  // namespace pb
