#pragma once

namespace pb {

class Engine;

// The campaign level map "SceneLevel": forty small tiles on two pages with the
// stars each level has earned, the level chosen and the way into its battle.
void registerSceneLevel(Engine& engine);

}  // namespace pb
