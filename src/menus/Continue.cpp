/*
 * Routes a released button by its object's name: close an open page, show the settings, or load
 * the menu scene. The static page flags, owned by the upgrade and campaign buttons, decide what
 * "ExitButton" closes, and each leave method clears its own flag. Leaving a page only plays clips
 * within the current scene; ToMenu is the path that changes scenes.
 */
#include "menus/Continue.h"

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "menus/PlayCampaign.h"
#include "menus/SnapScrolling.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "progression/BuySkin.h"
#include "progression/UpgradeButton.h"

namespace pb {

void Continue::onTouchReleasedAsButton() {
    // While a choice is under way (a battle loading) the menu holds still.
    if (!Buttons::AbleToClick) return;
    const std::string& name = object().name;
    if (name == "ExitButton") {
        // The upgrade page goes first. If both flags are set, one press leaves the upgrade page
        // and clears that flag alone, and the next press leaves the level selection.
        if (UpgradeButton::currentPageIsUpgrade)
            leaveUpgradePage();
        else if (PlayCampaign::currentPageIsLevelSelection)
            leaveLevelSelection();
        else
            startRoutine(ToMenu(false));
    } else if (name == "SettingsButton") {
        if (SceneObject* play = menu::tagged("MenuPlay"))
            if (auto* b = play->get<Button>()) b->setInteractable(false);
        SceneObject* settings = menu::tagged("MenuSettings");
        if (!settings) settings = menuSettings.get();
        if (settings) settings->setActive(true);
    } else if (name == "ExitButtonGame") {
        startRoutine(ToMenu(true));
    } else {
        // Any other name lands here too and returns to the menu with the ordinary fade.
        startRoutine(ToMenu(false));
    }
}

void Continue::leaveUpgradePage() {
    menu::playClip("AbilitiesButton", "AbilitiesExit");
    menu::playClip("UpgradeBack", "upgradebackswipeLeft");
    menu::playClip("UpgradeBackGround", "upgradebackgroundswipeLeft");
    menu::playClip("UpgradeStatistics", "upgradeStatsDisappear");
    menu::playClip("UpgradePoint", "upgradepointBack");
    menu::playClip("Shop");
    UpgradeButton::currentPageIsUpgrade = false;
}

void Continue::leaveLevelSelection() {
    menu::playClip("Shop", "ShopSwipe1");
    menu::playClip("MenuCoins", "CoinsSwipe");
    menu::playClip("LevelSelection", "ShopSwipe2");
    if (SceneObject* content = menu::tagged("CONTENT"))
        if (auto* carousel = content->get<SnapScrolling>()) carousel->moveToSelectedButton = false;
    // Tagged objects without a BuySkin are passed over, and the search ends at the first chosen
    // skin, whose button goes back to CHOOSE.
    for (SceneObject* o : object().scene().findAllWithTag("BuyButton"))
        if (auto* skin = o->get<BuySkin>(); skin && skin->isChosen) {
            skin->setButtonType(BuySkin::ButtonType::CHOOSE);
            break;
        }
    PlayCampaign::currentPageIsLevelSelection = false;
}

Routine Continue::ToMenu(bool dark) {
    // Every scene change goes through the fade.
    if (dark)
        menu::fireTrigger(menu::tagged("tent"), "DARK");
    else
        menu::darken();
    // The load comes half a second after the fade is started, which gives it time to show before
    // the scene is replaced.
    co_await wait(0.5f);
    engine().scenes().load("Menu");
}

}  // namespace pb
