#pragma once

namespace pb {

class Engine;

// The scene "EnemyParade": enemies walking in from both edges to a school stand-in, for looking at
// them.
void registerEnemyParadeScene(Engine& engine);

}  // namespace pb
