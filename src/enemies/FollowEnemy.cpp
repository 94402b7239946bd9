/*
 * Copies the enemy's position every frame while it exists; after that each frame stops the
 * particles instead.
 */
#include "enemies/FollowEnemy.h"

#include "platform/render/Particles.h"

namespace pb {

void FollowEnemy::onFrame() {
    if (SceneObject* enemy = enemyToFollow.get()) {
        transform().setPosition(enemy->transform().position());
        return;
    }
    if (auto* p = object().get<Particles>()) p->stop();
    if (SceneObject* first = object().child(0))
        if (auto* p = first->get<Particles>()) p->stop();
}

}  // namespace pb
