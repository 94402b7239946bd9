#pragma once

namespace pb {

class Engine;

// "Rush": the battle scene with the rush spawner active instead of a mode's
// controller: basic enemies from both edges until the time limit of
// data/rush.json, then the results as for a won level.
void registerRushScene(Engine& engine);

}  // namespace pb
