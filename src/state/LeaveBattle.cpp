#include "state/LeaveBattle.h"

#include "platform/engine/Engine.h"

namespace pb {

void LeaveBattle::leave() {
    if (Engine::exists()) Engine::current().requestQuit(1);
}

}  // namespace pb
