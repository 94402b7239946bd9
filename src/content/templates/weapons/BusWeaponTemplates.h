#pragma once

#include <memory>

namespace pb {

class Blasters;
class ContentKit;
class Dynamite;
class Engine;
class Laser;
class SceneObject;
class ToyGun;
struct WeaponTuning;

// The effects of the toy gun, the lasers, the dynamite and the blasters
// (their projectiles are built with the bombs', from data/weapons.json):
//   "ToyExplosion", "DynamiteExplosion", "LittleTntExplosion",
//   "GrenadeExplosion", "WildFireExplosion": the blasts;
//   "AimMarker": the ring a homing toy puts on its target;
//   "LaserBeam", "LaserFreezeBeam": a beam's picture for a moment;
//   "LaserHit", "LaserFreezeHit": where a beam ends, with its mark;
//   "DynamiteSplitEffect": where a stick comes apart.
void registerBusWeaponEffects(Engine& engine, const std::shared_ptr<ContentKit>& kit,
                              const std::shared_ptr<const WeaponTuning>& tuning);

// The launchers on the buses, placed by the bus layouts' parts.
ToyGun& mountToyGun(SceneObject& bus, SceneObject& muzzle1, SceneObject& muzzle2,
                    const WeaponTuning& tuning);
Laser& mountLaser(SceneObject& bus, SceneObject& body, SceneObject& muzzle1, SceneObject& muzzle2,
                  const WeaponTuning& tuning);
Dynamite& mountDynamite(SceneObject& dropPoint, SceneObject& bus, const WeaponTuning& tuning);
Blasters& mountBlasters(SceneObject& muzzle, SceneObject& bus, const WeaponTuning& tuning);

}  // namespace pb
