#include "progression/BusMenu.h"

#include "platform/engine/Engine.h"

namespace pb {

void BusMenu::ExitSlowMotion() {
    if (!isSlowMotion) return;
    isSlowMotion = false;
    engine().clock().unfreeze();
}

}  // namespace pb
