#pragma once

#include <memory>

namespace pb {

class EnemyKit;
class Engine;

// What enemies leave and set off: "EnemyBlood" (a joint that bleeds),
// "SchoolBoyBlood" (a pupil pops), "EnemyHitDust" (a wall that is hit),
// "SchoolBoyFatExplosion", "EnemyBusExplosion", from their recipes in
// data/particles.json; "SchoolBoyBackpack" (the thrown backpack) and
// "EnemyShake" (the hit effect object).
void registerEnemyEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit);

}  // namespace pb
