#pragma once

#include <memory>

namespace pb {

class ContentKit;
class Engine;

// The enemy templates, one per kind, tuned in data/enemies.json:
// "EnemyStandart", "SchoolBoy", "SchoolBoyFat", and their effects (see
// enemies/EnemyEffects.h).
void registerEnemyTemplates(Engine& engine, const std::shared_ptr<ContentKit>& kit);

}  // namespace pb
