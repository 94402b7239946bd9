#pragma once

#include <memory>

namespace pb {

struct BuiltEnemy;
class Engine;
class EnemyBigController;
class EnemyKit;

// The Big enemy's hips, minigun, faces and firing shake on the shared skeleton.
void finishBig(BuiltEnemy& e, EnemyBigController& c);
// Its bullet and muzzle flash.
void registerBigEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit);

}  // namespace pb
