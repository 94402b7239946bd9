#include "menus/PlayCampaign.h"

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "prefs/GameMode.h"

namespace pb {

void PlayCampaign::onStart() {
    currentPageIsLevelSelection = false;
}

void PlayCampaign::slideToShop() {
    menu::playClip("Mode", "ShopSwipe2");
    menu::playClip("Shop", "ShopSwipe1");
    menu::playClip("MenuCoins");
}

void PlayCampaign::onTouchReleasedAsButton() {
    // While a choice is under way (a battle loading) the menu holds still.
    if (!Buttons::AbleToClick) return;
    GameMode::setCampaign();
    slideToShop();
}

}  // namespace pb
