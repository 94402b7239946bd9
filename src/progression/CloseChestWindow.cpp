#include "progression/CloseChestWindow.h"

#include "abilities/AbilitiesButton.h"
#include "menus/MenuSupport.h"
#include "platform/engine/Engine.h"
#include "progression/BuyChest.h"

namespace pb {

void CloseChestWindow::onEnable() {
    closing_ = false;
    transform().setLocalScale({kButtonScale, kButtonScale, kButtonScale});
}

void CloseChestWindow::SetButtonCollidersShop(bool enable) {
    BuyChest::SetButtonCollidersShop(enable);
}

void CloseChestWindow::onTouchReleasedAsButton() {
    // A second touch while the window shrinks changes nothing.
    if (closing_) return;
    closing_ = true;
    AbilitiesButton::IsAllowedToScroll = true;
    startRoutine(IClose());
}

Routine CloseChestWindow::IClose() {
    SceneObject* w = window.get();
    if (!w) w = menu::tagged("ChestOpeningWindow");
    menu::playClip(w, "win2");
    // The window's own routine would stop with it; this one waits on the button.
    co_await wait(0.3f);
    SetButtonCollidersShop(true);
    if (SceneObject* again = window ? window.get() : menu::tagged("ChestOpeningWindow"))
        if (SceneObject* first = again->child(0)) first->setActive(false);
    closing_ = false;
}

}  // namespace pb
