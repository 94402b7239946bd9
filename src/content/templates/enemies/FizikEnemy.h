#pragma once

#include <memory>

namespace pb {

struct BuiltEnemy;
class Engine;
class EnemyFizikController;
class EnemyKit;

// The physics teacher's body for the portal jump, his stick's six effects
// and his danger box on the shared skeleton.
void finishFizik(BuiltEnemy& e, EnemyFizikController& c);
// His portal and the puff he leaves when he vanishes.
void registerFizikEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit);

}  // namespace pb
