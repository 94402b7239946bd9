#pragma once

#include <memory>

namespace pb {

class ContentKit;
class Engine;
class Scene;
struct SchoolKit;

// Reads data/schools.json and registers what the schools spawn:
// "SchoolCollapse" (dust and debris of a falling school), "SchoolRepair" (the
// centre school mended), "SchoolReviveBlood" (an enemy the repair kills) and
// "SchoolKid" (a child running out of a school). The kit it gives back is
// what buildSchools needs.
std::shared_ptr<SchoolKit> registerSchoolTemplates(Engine& engine,
                                                   const std::shared_ptr<ContentKit>& kit);

// The three schools of the battle, "Left", "Center" and "Right", under an
// object named "school", standing on the ground line, from their layouts.
// Each building carries its School, DefectManager and ChildrenSpawner, its
// trigger box on the scenery layer, its fires, falling blocks, window scenes,
// health bar and ruin.
void buildSchools(Scene& scene, SchoolKit& kit);

}  // namespace pb
