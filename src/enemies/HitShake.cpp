/*
 * Spawns the burst at its own position on being created.
 */
#include "enemies/HitShake.h"

#include "platform/engine/Engine.h"

namespace pb {

void HitShake::onCreate() {
    if (!burst.empty()) engine().templates().spawn(burst, transform().position());
}

}  // namespace pb
