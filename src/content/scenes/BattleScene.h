#pragma once

namespace pb {

class Engine;
class Scene;

// The battle scene "Scene", for both modes: the town in three looks, the
// three schools, the bus under its parachute, the camera rig and the UI.
// Registers it, and "Rush", the battle with the rush spawner.
void registerBattleScene(Engine& engine);
// Builds it into `s` (the rush scene builds on it).
void buildBattleScene(Scene& s);

}  // namespace pb
