#pragma once

#include <vector>

#include "platform/engine/SceneObject.h"

namespace pb {

class Scene;
class SettingsInGame;

// The battle's pause: the settings button's tab with "Continue", "Restart"
// and "Exit" over a dimmed battle, its keyboard and gamepad focus, and the
// label of the level or wave. `others` are the battle's buttons that hold
// still while the tab is open.
void buildPauseTab(Scene& s, SceneObject& hud, SettingsInGame& settingsButton, SceneObject* fire,
                   std::vector<ObjectRef> others);

}  // namespace pb
