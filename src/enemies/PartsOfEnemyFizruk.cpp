#include "enemies/PartsOfEnemyFizruk.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"

namespace pb {

void PartsOfEnemyFizruk::Die() {
    if (auto* body = object().get<Body>())
        body->setConstraints(body->constraints() | Body::FreezeRotation);
    if (SceneObject* p = parachute.get()) p->setActive(false);
    PartsOfEnemy::Die();
}

Routine PartsOfEnemyFizruk::ToDisappear() {
    co_await wait(secondsToDisappear);
    // He came down in a container of his own; it goes with him.
    scene().destroy(object().parent() ? object().parent() : &object());
}

}  // namespace pb
