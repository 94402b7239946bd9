#pragma once

#include <memory>

namespace pb {

struct BuiltEnemy;
class Engine;
class EnemyHimichkaController;
class EnemyKit;

// The chemistry teacher's hand, reach and three effects on the shared skeleton.
void finishHimichka(BuiltEnemy& e, EnemyHimichkaController& c);
// Her flask and its poison cloud.
void registerHimichkaEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit);

}  // namespace pb
