/*
 * Gives press feedback and keeps the flags shared with Buttons in step: a press sets Pressed and
 * clears Up, a release reverses both. The shop carousel reads them to hold its scrolling while a
 * button is down.
 */
#include "menus/NewButtons.h"

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "platform/engine/SceneObject.h"
#include "services/AudioManager.h"

namespace pb {

void NewButtons::onStart() {
    // The flags are static and outlive a scene, so a start must undo what the last menu left, such
    // as AbleToClick switched off by a chosen battle.
    Buttons::AbleToClick = true;
    Buttons::Pressed = false;
    Buttons::Up = true;
}

void NewButtons::onPointerDown(const Pointer&) {
    if (!Buttons::AbleToClick) return;
    Buttons::Pressed = true;
    Buttons::Up = false;
    menu::fireTrigger(&object(), "DOWN");
    Buttons::tint(object(), true, true);
}

void NewButtons::onPointerUp(const Pointer&) {
    Buttons::Up = true;
    // Up is set before this check, so a release whose press was refused still leaves it true.
    if (!Buttons::Pressed) return;
    menu::fireTrigger(&object(), "UP");
    Buttons::tint(object(), false, true);
    Buttons::Pressed = false;
}

void NewButtons::onTouchReleasedAsButton() {
    if (object().name != "ClaimButton") AudioManager::play("Btn1");
}

}  // namespace pb
