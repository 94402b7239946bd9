#pragma once

#include "enemies/AliveEnemyCount.h"
#include "platform/engine/Component.h"

namespace pb {

// Runs the waves of a deathmatch run. Its count of living enemies
// (EnemiesAlive) counts each death down. Whether the run has beaten the
// stored best is PlayerController::newRecordSet, with the shared battle
// state, where the end of the battle reads it.
class DeathmatchLevelController : public Component, public AliveEnemyCount {};

}  // namespace pb
