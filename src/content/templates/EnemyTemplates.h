#pragma once

namespace pb {

class Engine;

// The enemy templates, one per kind: "EnemyStandart", "SchoolBoy",
// "SchoolBoyFat" (tuned in assets/data/enemies.json), and their effects:
// "EnemyBlood", "SchoolBoyBlood", "SchoolBoyBackpack", "SchoolBoyFatExplosion",
// "EnemyBusExplosion", "EnemyShake", "EnemyHitDust".
void registerEnemyTemplates(Engine& engine);

}  // namespace pb
