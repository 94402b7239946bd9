#pragma once

namespace pb {

class Engine;
class Scene;

// The three schools of the battle, "Left", "Center" and "Right", under an
// object named "school", standing on the ground line, from their layouts and
// the tuning in data/schools.json. Each building carries its School,
// DefectManager and ChildrenSpawner, its trigger box on the scenery layer,
// its fires, falling blocks, window scenes, health bar and ruin. The effect
// and figure templates they spawn are registered on first use.
void buildSchools(Scene& scene);

// "SchoolCollapse" (dust and debris of a falling school), "SchoolRepair" (the
// centre school mended), "SchoolReviveBlood" (an enemy the repair kills) and
// "SchoolKid" (a child running out of a school).
void registerSchoolTemplates(Engine& engine);

}  // namespace pb
