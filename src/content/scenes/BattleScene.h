#pragma once

namespace pb {

class Engine;

// The battle scene "Scene", for both modes: the town in three looks, the
// three schools, the bus under its parachute, the camera rig and the UI.
void registerBattleScene(Engine& engine);

}  // namespace pb
