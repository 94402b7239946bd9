/*
 * Destroys its own object once the attached one is missing or inactive.
 */
#include "enemies/PoisonParticle.h"

#include "platform/engine/Scene.h"

namespace pb {

void PoisonParticle::onFrame() {
    SceneObject* o = ObjectToAttach.get();
    if (!o || !o->activeInHierarchy()) object().scene().destroy(&object());
}

}  // namespace pb
