#pragma once

#include <vector>

#include "platform/engine/SceneObject.h"

namespace pb {

class Engine;
class Scene;

// The panels of a battle's end, on the battle canvas: the second-chance
// offer (tag "Secondchance"; `touchTargets` are switched off while it is
// open) and the results screen (tag "ContinueButton"; the controls in
// `slideAway` slide off the bottom of the screen once the battle is over).
void buildSecondChancePanel(Scene& s, SceneObject& canvas, std::vector<ObjectRef> touchTargets);
void buildResultsScreen(Scene& s, SceneObject& canvas, std::vector<ObjectRef> slideAway);

// The star panels "StarsPanel1" to "StarsPanel3" (a panel for that many
// stars that pays for an improvement of the level's stars).
void registerStarPanelTemplates(Engine& engine);

}  // namespace pb
