#pragma once

#include <memory>

namespace pb {

class Bomb;
class ContentKit;
class Engine;
class SceneObject;
struct WeaponTuning;

// The projectiles of the bus weapons and what their explosions leave:
//   "BombOrdinary", "BombFire", "BombSplit" and its children
//   "BombOrdinary SPLITTING": the bombs of the bomb bus;
//   "BombExplosion": the blast every bomb spawns where it goes off;
//   "BombSplitEffect": the puff where a split bomb comes apart;
//   "BurningPatch" (two "SmallFire"s on a scorch mark): the ground fire any
//   projectile may name as its fireParticle;
//   "FreezingPatch" (an "IceSheet"): the ice a freezing beam leaves.
// Tuning: data/weapons.json; the effects' recipes: data/particles.json.
void registerWeaponTemplates(Engine& engine, const std::shared_ptr<ContentKit>& kit,
                             const std::shared_ptr<const WeaponTuning>& tuning);

// Puts the bomb launcher on the bus's drop point, loaded with the bomb
// templates above.
Bomb& mountBomb(SceneObject& dropPoint, SceneObject& bus, const WeaponTuning& tuning);

}  // namespace pb
