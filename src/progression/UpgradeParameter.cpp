/*
 * Shows and sells the next level of one parameter of the bus in UpgradeButton::currentBusIndex.
 * OnStart reads the current level, derives the price from it and lets SetInfos draw both. A
 * release on the button works out the price afresh, pays, raises the level and draws again. The
 * bus index is read on each call, so OnStart must run again after another bus is opened.
 */
#include "progression/UpgradeParameter.h"

#include "menus/Buttons.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/ShopRules.h"
#include "progression/UpgradeButton.h"
#include "services/AudioManager.h"

namespace pb {

std::string UpgradeParameter::key() const {
    int p = static_cast<int>(parameter);
    if (p < 0 || p > 3) return {};
    return shop::levelKey(UpgradeButton::currentBusIndex,
                          shop::kParameters[static_cast<size_t>(p)]);
}

int UpgradeParameter::level() const {
    int p = static_cast<int>(parameter);
    if (p < 0 || p > 3) return 0;
    return shop::level(UpgradeButton::currentBusIndex, shop::kParameters[static_cast<size_t>(p)]);
}

void UpgradeParameter::OnStart() {
    price = priceAt(level(), difference);
    SetInfos();
}

void UpgradeParameter::SetInfos() {
    int l = level();
    // Level 7 fills 0.28 of the bar and level 25 fills it.
    if (UiImage* bar = fillSprite.get()) bar->fillAmount = static_cast<float>(l) * kBarPerLevel;
    if (Text* t = value.get()) t->text = std::to_string(price);
    if (Text* t = indicator.get()) t->text = std::to_string(l) + "/25";
    bool maxed = l >= shop::kTopLevel;
    if (SceneObject* m = MAXEDOUT.get()) m->setActive(maxed);
    if (auto* image = object().get<UiImage>()) image->setEnabled(!maxed);
    for (size_t i = 0; i < 2; ++i)
        if (SceneObject* c = object().child(i)) c->setActive(!maxed);
}

void UpgradeParameter::onTouchReleasedAsButton() {
    if (!Buttons::AbleToClick || key().empty()) return;
    int l = level();
    price = priceAt(l, difference);
    // The level is tested first, so a button at 25 never reaches spend. With a difference of 100,
    // level 3 costs 400.
    if (l > 24 || !shop::spend(price)) return;
    int p = static_cast<int>(parameter);
    int now = shop::raiseLevel(UpgradeButton::currentBusIndex,
                               shop::kParameters[static_cast<size_t>(p)], 1);
    AudioManager::play("BtnUpgrade");
    price = priceAt(now, difference);
    SetInfos();
    Log::info("INFO: " + key() + " " + std::to_string(now) + "/25");
}

}  // namespace pb
