#pragma once

namespace pb {

class Bomb;
class Engine;
class SceneObject;

// The projectiles of the bus weapons and what their explosions leave:
//   "BombOrdinary", "BombFire", "BombSplit" and its children
//   "BombOrdinary SPLITTING": the bombs of the bomb bus;
//   "BombExplosion": the blast every bomb spawns where it goes off;
//   "BombSplitEffect": the puff where a split bomb comes apart;
//   "BurningPatch" (two "SmallFire"s on a scorch mark): the ground fire any
//   projectile may name as its fireParticle;
//   "FreezingPatch" (an "IceSheet"): the ice a freezing beam leaves.
// Tuning: assets/data/weapons.json.
void registerWeaponTemplates(Engine& engine);

// Puts the bomb launcher on the bus's drop point, loaded with the bomb
// templates above.
Bomb& mountBomb(SceneObject& dropPoint, SceneObject& bus);

}  // namespace pb
