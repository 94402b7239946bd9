/*
 * Draws a random delay at the start, waits it out in a routine and then disables the hinge, if
 * there is one.
 */
#include "enemies/detachThrowTime.h"

#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Hinge.h"

namespace pb {

void detachThrowTime::onStart() {
    time = Random::range(kMinSeconds, kMaxSeconds);
    startRoutine(Detach());
}

Routine detachThrowTime::Detach() {
    co_await wait(time);
    if (auto* hinge = object().get<Hinge>()) hinge->setEnabled(false);
}

}  // namespace pb
