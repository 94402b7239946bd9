#pragma once

namespace pb {

class Engine;

// The enemy templates, one per kind.
void registerEnemyTemplates(Engine& engine);

}  // namespace pb
