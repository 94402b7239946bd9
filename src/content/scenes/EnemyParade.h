#pragma once

#include <memory>

namespace pb {

class ContentKit;
class Engine;

// The scene "EnemyParade": enemies walking in from both edges to a school stand-in, for looking at
// them.
void registerEnemyParadeScene(Engine& engine, const std::shared_ptr<ContentKit>& kit);

}  // namespace pb
