#include "enemies/PartsOfEnemyBig.h"

#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/render/ClipPlayer.h"

#if __has_include("enemies/ShootEnemy1.h")
#include "enemies/ShootEnemy1.h"
#define PB_HAS_SHOOT_ENEMY1 1
#endif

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
    if (fromRight(object()))
        for (auto* b : {Head.get(), Body.get()})
            if (b) b->setConstraints(pb::Body::FreezeNone);
    PartsOfEnemy::Die();
#ifdef PB_HAS_SHOOT_ENEMY1
    if (SceneObject* hips = Hips.get())
        if (auto* aim = hips->get<ShootEnemy1>()) aim->setEnabled(false);
#endif
    if (auto* clips = object().get<ClipPlayer>()) clips->setEnabled(false);
    if (SceneObject* gun = Minigun.get())
        if (auto* body = gun->get<pb::Body>()) {
            body->addTorque(kWeaponThrowTorque);
            float x = Random::range(0, 2) == 0 ? -kWeaponThrowX : kWeaponThrowX;
            body->addForce({x, kWeaponThrowY});
        }
}

}  // namespace pb
