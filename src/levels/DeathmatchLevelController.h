#pragma once

#include "enemies/AliveEnemyCount.h"
#include "platform/engine/Component.h"
#include "state/PlayerController.h"

namespace pb {

// Runs the waves of a deathmatch run. Its count of living enemies
// (EnemiesAlive) counts each death down.
class DeathmatchLevelController : public Component, public AliveEnemyCount {
  public:
    // This run has beaten the stored best ("maxWavesPassed"). The flag lives
    // with the shared battle state, where the battle's end reads it; this is
    // its name here.
    static inline bool& newRecordSet = PlayerController::newRecordSet;
};

}  // namespace pb
