#pragma once

#include "enemies/PartsOfEnemy.h"

namespace pb {

// The Fizruk's dismemberment: his parachute goes at death, his root stops
// turning, and the remains vanish with the container he came down in.
class PartsOfEnemyFizruk : public PartsOfEnemy {
  public:
    ObjectRef parachute;

    Routine ToDisappear() override;
    void Die() override;
};

}  // namespace pb
