/*
 * Launches itself once at start; by default it covers about 7.7 units if nothing slows it.
 */
#include "enemies/MinigunBullet.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"

namespace pb {

void MinigunBullet::onStart() {
    Vec3 r = transform().right();
    if (auto* body = object().get<Body>()) body->setVelocity(Vec2{r.x, r.y} * speed);
    scene().destroy(&object(), lifetime);
}

}  // namespace pb
