#pragma once

#include <memory>

namespace pb {

class ContentKit;
class Engine;

// The battle scene "Scene", for both modes: the town in three looks, the
// three schools, the bus under its parachute, the camera rig and the UI
// (data/layouts/battle-ui.json); and "Rush", the same battle with the rush
// spawner.
void registerBattleScene(Engine& engine, const std::shared_ptr<ContentKit>& kit);

}  // namespace pb
