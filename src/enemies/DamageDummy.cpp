/*
 * Records every hit and starts a short shudder of the linked object. Health may fall below zero,
 * and CanBeDamaged is left to the caller to check.
 */
#include "enemies/DamageDummy.h"

#include "platform/engine/Transform.h"

namespace pb {

void DamageDummy::takeDamage(float amount) {
    ++hits;
    lastDamage = amount;
    Health -= amount;
    if (look) startRoutine(shudder());
}

Routine DamageDummy::shudder() {
    SceneObject* o = look.get();
    if (!o) co_return;
    Vec3 at = o->transform().localPosition();
    // Offsets of 0.04, -0.04, 0.02 and 0, each held for 0.045 seconds, so the last step restores
    // the starting place.
    for (float side : {1.f, -1.f, 0.5f, 0.f}) {
        // Looked up again because the object may vanish during a wait.
        if (SceneObject* l = look.get())
            l->transform().setLocalPosition(at + Vec3{side * kShudder, 0, 0});
        co_await wait(kShudderSeconds / 4);
    }
}

}  // namespace pb
