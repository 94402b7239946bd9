#include "menus/Playdeathmatch.h"

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "menus/PlayCampaign.h"
#include "platform/ui/Text.h"
#include "prefs/GameMode.h"

namespace pb {

void Playdeathmatch::onStart() {
    int unlocked = menu::unlockedLevels();
    Text* label = textUnlocks.get();
    if (unlocked > kOpensAbove) {
        if (label) label->object().setActive(false);
        return;
    }
    if (label) {
        label->object().setActive(true);
        label->text = "CAMPAIGN LEVEL " + std::to_string(unlocked) + "/7";
    }
    object().setActive(false);
}

void Playdeathmatch::onTouchReleasedAsButton() {
    // While a choice is under way (a battle loading) the menu holds still.
    if (!Buttons::AbleToClick) return;
    GameMode::setDeathmatch();
    PlayCampaign::slideToShop();
}

}  // namespace pb
