#pragma once

namespace pb {

struct BuiltEnemy;
class EnemyStandartController;

// The grown-up with a ruler or a briefcase: both weapons are in the template
// and the controller picks one at creation, with its set of animations (the
// first two sets of the kind's "animations").
void finishStandart(BuiltEnemy& enemy, EnemyStandartController& controller);

}  // namespace pb
