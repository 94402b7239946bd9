#include "menus/PlayCampaign.h"

#include "menus/MenuSupport.h"
#include "platform/store/PreferenceStore.h"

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
    Prefs::setString("currentMode", "Campaign");
    slideToShop();
}

}  // namespace pb
