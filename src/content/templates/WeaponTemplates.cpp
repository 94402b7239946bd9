#include "content/templates/WeaponTemplates.h"

#include "platform/engine/Engine.h"

namespace pb {

void registerWeaponTemplates(Engine& /*engine*/) {}

}  // namespace pb
