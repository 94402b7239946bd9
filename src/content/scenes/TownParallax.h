#pragma once

namespace pb {

class SceneObject;

// The far layers of a town layout (its "Background" group's sky, clouds, hills, far rows)
// slide with the camera, so the town seems deep: the battle, the menu and the level map.
void addTownParallax(SceneObject& town);

}  // namespace pb
