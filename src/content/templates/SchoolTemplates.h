#pragma once

namespace pb {

class Scene;

// The three schools of the battle, "Left", "Center" and "Right", under an
// object named "school", standing on the ground line.
void buildSchools(Scene& scene);

}  // namespace pb
