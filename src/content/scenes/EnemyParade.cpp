#include "content/scenes/EnemyParade.h"

#include "platform/engine/Engine.h"

namespace pb {

void registerEnemyParadeScene(Engine& /*engine*/) {}

}  // namespace pb
