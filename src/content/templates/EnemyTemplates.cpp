#include "content/templates/EnemyTemplates.h"

#include "platform/engine/Engine.h"

namespace pb {

void registerEnemyTemplates(Engine& /*engine*/) {}

}  // namespace pb
