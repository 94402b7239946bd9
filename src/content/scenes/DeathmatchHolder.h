#pragma once

namespace pb {

class Scene;
struct DeathmatchData;
struct RushData;
class SceneObject;

// The deathmatch holder of the battle scene: the wave controller and the
// spawner with the rules of data/deathmatch.json, the edge spawn points and the
// close ones (the spawner's first two children).
void buildDeathmatchHolder(Scene& s, SceneObject& holder, const DeathmatchData& data);
// Its part of the battle screen: the progress bar, which it fills, the banner
// of a new wave, and the battle's label, which counts the waves.
void buildDeathmatchHud(Scene& s, SceneObject& hud, SceneObject& holder);

}  // namespace pb
