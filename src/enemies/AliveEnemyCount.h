#pragma once

namespace pb {

// The count of living enemies that a spawner keeps (the deathmatch
// controller, levels/DeathmatchLevelController). An enemy takes itself off it
// when it dies, or at once when the battle already holds as many as allowed.
class AliveEnemyCount {
  public:
    virtual ~AliveEnemyCount() = default;
    int EnemiesAlive = 0;
};

}  // namespace pb
