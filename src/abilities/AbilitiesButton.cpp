/*
 * Opens and closes the abilities tab; the same component plays both parts, and isClose() picks one
 * by the object's name. Opening clears the static IsAllowedToScroll, switches off the buttons
 * behind, activates the tab and hands its close button the state it needs. Closing plays a clip,
 * waits, then switches the buttons and the flag back on. The flag also keeps open() from running
 * again while a tab is open.
 */
#include "abilities/AbilitiesButton.h"

#include <cstdlib>
#include <string>

#include "menus/Buttons.h"
#include "menus/SettingsInGame.h"
#include "platform/engine/Engine.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "prefs/PrefKeys.h"
#include "progression/BuyChest.h"
#include "progression/UpgradeButton.h"

namespace pb {
namespace {

void setInteractable(SceneObject* o, bool on) {
    if (!o) return;
    if (auto* b = o->get<Button>()) b->setInteractable(on);
}

}  // namespace

bool AbilitiesButton::isClose() const {
    return object().name.find("Close") != std::string::npos;
}

void AbilitiesButton::onStart() {
    // A button with no tab of its own borrows the reference held by the object tagged
    // "AbilitiesButton".
    if (!AbilitiesTab)
        if (SceneObject* holder = scene().findWithTag("AbilitiesButton"))
            if (auto* other = holder->get<AbilitiesButton>()) AbilitiesTab = other->AbilitiesTab;
    if (object().name.find("Shop") != std::string::npos) IsShopVersion = true;
    // The flag is shared by all these buttons, so a close button that starts inside an open tab
    // must not set it back to true.
    if (!isClose()) IsAllowedToScroll = true;
}

void AbilitiesButton::onEnable() {
    if (!isClose()) return;
    if (auto* rt = object().get<RectTransform>()) rt->setLocalScale(SettingsInGame::kButtonScale);
}

void AbilitiesButton::onTouchReleasedAsButton() {
    if (!Buttons::AbleToClick) return;
    if (isClose()) {
        startRoutine(IsShopVersion ? CloseTabShop() : CloseTab());
        return;
    }
    if (IsAllowedToScroll) open();
}

void AbilitiesButton::open() {
    SceneObject* tab = AbilitiesTab.get();
    if (!tab) return;
    IsAllowedToScroll = false;
    if (IsShopVersion) {
        // The bus page's name is its bus's number.
        SceneObject* page = object().parent() ? object().parent()->parent() : nullptr;
        // Must be set before the tab is activated, because AbilitiesInfo reads it in onEnable. A
        // page named "3" gives 3; a name without a leading number gives 0.
        if (page) UpgradeButton::currentBusIndex = std::atoi(page->name.c_str());
        SetButtonCollidersShop(false);
    } else {
        SetButtonColliders(false);
    }
    tab->setActive(true);
    // The close button lies under the tab's second child. It needs the same shop flag and collider
    // list, since its own routine switches those buttons back on.
    if (SceneObject* close = tab->child(1))
        if (auto* button = close->getInChildren<AbilitiesButton>(true)) {
            button->IsShopVersion = IsShopVersion;
            if (!IsShopVersion) button->colliders = colliders;
        }
}

void AbilitiesButton::SetButtonColliders(bool on) {
    for (const ObjectRef& r : colliders)
        setInteractable(r.get(), on);
}

void AbilitiesButton::SetButtonCollidersShop(bool on) {
    Scene& s = scene();
    for (SceneObject* o : s.findAllWithTag("BuyButton"))
        setInteractable(o, on);
    for (SceneObject* o : s.findAllWithTag("BuyChest")) {
        bool enable = on;
        // The empty ordinary chest can only be filled by an advert.
        if (auto* chest = o->get<BuyChest>();
            on && chest && chest->ChestName == keys::OrdinaryChestCount.name())
            enable = keys::OrdinaryChestCount.get() > 0 || chest->isReadyToWatchAd;
        setInteractable(o, enable);
    }
    // Upgrade buttons that are not clickable are skipped both ways, so closing the tab does not
    // switch them on.
    for (SceneObject* o : s.findAllWithTag("UpgradeButton"))
        if (auto* upgrade = o->get<UpgradeButton>(); upgrade && upgrade->isClickable)
            setInteractable(o, on);
    for (SceneObject* o : s.findAllWithTag("AbilitiesButtonShop"))
        setInteractable(o, on);
    if (SceneObject* exit = s.findWithTag("ExitButton")) setInteractable(exit, on);
}

Routine AbilitiesButton::CloseTab() {
    SceneObject* tab = AbilitiesTab.get();
    if (!tab) tab = object().parent() ? object().parent()->parent() : nullptr;
    if (tab)
        if (auto* clips = tab->get<ClipPlayer>()) clips->play("win2");
    // The tab stays active for 0.3 s while the clip plays; the buttons behind come back only
    // afterwards.
    co_await waitReal(kCloseSeconds);
    SetButtonColliders(true);
    IsAllowedToScroll = true;
    if (tab) tab->setActive(false);
}

Routine AbilitiesButton::CloseTabShop() {
    SceneObject* tab = AbilitiesTab.get();
    if (!tab) tab = object().parent() ? object().parent()->parent() : nullptr;
    if (tab)
        if (auto* clips = tab->get<ClipPlayer>()) clips->play("win2");
    co_await waitReal(kCloseSeconds);
    SetButtonCollidersShop(true);
    IsAllowedToScroll = true;
    if (tab) tab->setActive(false);
}

}  // namespace pb
