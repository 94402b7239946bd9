#pragma once

namespace pb {

class Engine;

// The projectiles of the five bus weapons and their effects.
void registerWeaponTemplates(Engine& engine);

}  // namespace pb
