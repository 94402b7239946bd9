/*
 * Loads the menu scene, or does nothing when no engine exists.
 */
#include "state/LeaveBattle.h"

#include "platform/engine/Engine.h"

namespace pb {

void LeaveBattle::leave() {
    if (!Engine::exists()) return;
    Engine& engine = Engine::current();
    engine.scenes().load("Menu");
}

}  // namespace pb
