/*
 * Freezes the head and torso bodies of an enemy whose name contains "Right" at the start and frees
 * them at death, each time ahead of the base class's own handling, then stops the aim and the
 * clips and throws the minigun.
 */
#include "enemies/PartsOfEnemyBig.h"

#include "enemies/ShootEnemy1.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/render/ClipPlayer.h"

namespace pb {
namespace {

bool fromRight(const SceneObject& root) {
    return root.name.find("Right") != std::string::npos;
}

}  // namespace

void PartsOfEnemyBig::onStart() {
    if (fromRight(object()))
        for (auto* b : {Head.get(), Body.get()})
            if (b) b->setConstraints(pb::Body::FreezeAll);
    PartsOfEnemy::onStart();
}

void PartsOfEnemyBig::Die() {
    // This must be the same test as in onStart, or bodies frozen there would stay frozen.
    if (fromRight(object()))
        for (auto* b : {Head.get(), Body.get()})
            if (b) b->setConstraints(pb::Body::FreezeNone);
    PartsOfEnemy::Die();
    if (SceneObject* hips = Hips.get())
        if (auto* aim = hips->get<ShootEnemy1>()) aim->setEnabled(false);
    if (auto* clips = object().get<ClipPlayer>()) clips->setEnabled(false);
    if (SceneObject* gun = Minigun.get())
        if (auto* body = gun->get<pb::Body>()) {
            body->addTorque(kWeaponThrowTorque);
            // A draw of 0 turns the sideways force round.
            float x = Random::range(0, 2) == 0 ? -kWeaponThrowX : kWeaponThrowX;
            body->addForce({x, kWeaponThrowY});
        }
}

}  // namespace pb
