/*
 * Looks up the bus once at start and marks the Bomb item; a press moves the mark and sets the
 * bus's weapon.
 */
#include "progression/SelectWeapon.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiImage.h"

namespace pb {

void SelectWeapon::onStart() {
    SceneObject* bus = object().scene().findWithTag("BUS");
    if (bus) busController = bus->get<BusController>();
    if (!busController) Log::error("BUS WAS NOT FOUND!");
    if (UiImage* s = selectedSprite.get()) s->setEnabled(weapon == BusController::Weapons::Bomb);
}

void SelectWeapon::onPointerDown(const Pointer&) {
    // The loop can clear this item's own mark too, so that mark is set only afterwards.
    for (SceneObject* item : object().scene().findAllWithTag("itemWeapon"))
        if (auto* other = item->get<SelectWeapon>())
            if (UiImage* s = other->selectedSprite.get()) s->setEnabled(false);
    if (UiImage* s = selectedSprite.get()) s->setEnabled(true);
    if (BusController* b = busController.get()) b->CurrentWeapon = weapon;
}

}  // namespace pb
