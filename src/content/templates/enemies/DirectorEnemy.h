#pragma once

#include <memory>

namespace pb {

struct BuiltEnemy;
class Engine;
class EnemyDirectorController;
class EnemyKit;

// The Director's tank on the enemy skeleton: its body on the street, its
// health bar, gun, driver and parts, and its animations (tracks, recoil,
// the driver's cheer, the wreck).
void finishDirector(BuiltEnemy& e, EnemyDirectorController& c);
// Its shell hits, muzzle smoke and explosions.
void registerDirectorEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit);

}  // namespace pb
