/*
 * Hands the controller both sets of animations, both weapons and the logic object's box, so those
 * must already be built.
 */
#include "content/templates/enemies/StandartEnemy.h"

#include "content/templates/enemies/EnemyKit.h"
#include "enemies/EnemyStandartController.h"
#include "platform/physics/BoxCollider.h"

namespace pb {

void finishStandart(BuiltEnemy& e, EnemyStandartController& c) {
    const std::vector<ControllerRef>& sets = *e.animations;
    // The list must hold at least one set. With a single set both animators share it.
    c.animator1 = sets.front();
    c.animator2 = sets.size() > 1 ? sets[1] : sets.front();
    if (e.skeleton) {
        c.weapon1 = e.skeleton->findDescendant("WEAPON");
        c.weapon2 = e.skeleton->findDescendant("WEAPON2");
    }
    c.colliderToChange = e.logic->get<BoxCollider>();
}

}  // namespace pb
