#pragma once

namespace pb {

class Scene;
struct DeathmatchData;
struct RushData;

// Turns a freshly built battle scene into "Rush": the rush spawner active
// instead of a mode's controller, basic enemies from both edges until the
// time limit of data/rush.json, then the results as for a won level.
void addRushSpawner(Scene& s, const RushData& data);

}  // namespace pb
