#pragma once

namespace pb {

struct BuiltEnemy;
class EnemySchoolBoyController;
class EnemySchoolBoyFatController;

// The pupils: a box of their own on the root (the laser tells a pupil from a
// school building by it) and the blood burst they pop in ("rootBox",
// "burst"); the schoolboy throws his backpack ("backpack"), the fat one blows
// up at the wall ("explosion").
void finishSchoolBoy(BuiltEnemy& enemy, EnemySchoolBoyController& controller);
void finishSchoolBoyFat(BuiltEnemy& enemy, EnemySchoolBoyFatController& controller);

}  // namespace pb
