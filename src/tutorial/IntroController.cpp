/*
 * Resets the schools' health and the wave, then loads the battle scene.
 */
#include "tutorial/IntroController.h"

#include "platform/engine/Engine.h"
#include "state/PlayerController.h"

namespace pb {

void IntroController::onStart() {
    PlayerController::SetFullHpSchool();
    engine().scenes().load("Scene");
}

}  // namespace pb
