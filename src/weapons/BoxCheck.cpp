/*
 * Passes a tap on to the menu bus, demo shot first, and ignores it without a BusMenu.
 */
#include "weapons/BoxCheck.h"

#include "progression/BusMenu.h"

namespace pb {

void BoxCheck::onTouchReleasedAsButton() {
    SceneObject* bus = BUS.get();
    BusMenu* menuBus = bus ? bus->get<BusMenu>() : nullptr;
    if (!menuBus) return;
    menuBus->BlastersMenuShoot();
    menuBus->Touched();
}

}  // namespace pb
