/*
 * Sells and selects one alteration of the bus given by the shared UpgradeButton::currentBusIndex.
 * OnStart reads that index, stores the price and picks the face from ownership and the stored
 * choice; a touch then either pays for the alteration or makes it the bus's choice. OnStart must
 * run again after the index changes, because a touch checks ownership by the current index but
 * charges the price from the last OnStart.
 */
#include "progression/BuyAlteration.h"

#include "menus/Buttons.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "prefs/PrefKeys.h"
#include "progression/UpgradeButton.h"
#include "services/AudioManager.h"
#include "services/RankManager.h"

namespace pb {

void BuyAlteration::onCreate() {
    UpgradeButton::currentBusIndex = 0;
    // The button gets a control name only if it has none yet. The clamp turns All (3) into 2, so
    // the lookup stays on the three real alterations.
    if (auto* b = object().get<Button>(); b && b->control.empty())
        b->control =
            "Alt" +
            std::string(shop::kAlterationKeys[static_cast<size_t>(std::clamp(index(), 0, 2))]);
}

std::string BuyAlteration::key() const {
    return shop::alterationKey(UpgradeButton::currentBusIndex, index());
}

void BuyAlteration::OnStart() {
    int bus = shop::validBus(UpgradeButton::currentBusIndex) ? UpgradeButton::currentBusIndex : 0;
    price = prices[static_cast<size_t>(bus)];
    if (Text* t = priceText.get()) t->text = std::to_string(price);
    // Each picture is hidden first, since an earlier opening may have left another bus's picture
    // showing.
    for (const ObjectRef& s : sprites)
        if (SceneObject* o = s.get()) o->setActive(false);
    if (SceneObject* o = sprites[static_cast<size_t>(bus)].get()) o->setActive(true);
    if (Text* t = nameOfAbility.get()) t->text = shop::alterationName(bus, index());
    if (!shop::alterationOwned(bus, index()))
        setButtonType(ButtonType::PRICECOINS);
    else if (shop::chosenAlteration(bus) == index())
        setButtonType(ButtonType::CHOSEN);
    else
        setButtonType(ButtonType::CHOOSE);
}

void BuyAlteration::setButtonType(ButtonType type) {
    buttonType = type;
    if (SceneObject* t = textChoose.get()) t->setActive(false);
    if (SceneObject* t = textBuy.get()) t->setActive(false);
    if (SceneObject* s = SELECTED.get()) s->setActive(false);
    auto* image = object().get<UiImage>();
    switch (type) {
        case ButtonType::CHOSEN:
            // A new CHOSEN button sends the former one back to CHOOSE. That nested call takes the
            // CHOOSE case, which calls no other button, so the recursion ends there.
            for (SceneObject* o : object().scene().findAllWithTag("BuyAlt"))
                if (auto* other = o->get<BuyAlteration>();
                    other && other != this && other->buttonType == ButtonType::CHOSEN)
                    other->setButtonType(ButtonType::CHOOSE);
            if (image) image->setEnabled(false);
            if (SceneObject* s = SELECTED.get()) s->setActive(true);
            break;
        case ButtonType::PRICECOINS:
            if (image) {
                image->setEnabled(true);
                if (!spriteBuy.empty()) image->setSprite(spriteBuy);
            }
            if (SceneObject* t = textBuy.get()) t->setActive(true);
            break;
        case ButtonType::CHOOSE:
            if (image) {
                image->setEnabled(true);
                if (!spriteChoose.empty()) image->setSprite(spriteChoose);
            }
            if (SceneObject* t = textChoose.get()) t->setActive(true);
            break;
    }
}

void BuyAlteration::onTouchReleasedAsButton() {
    if (!Buttons::AbleToClick) return;
    int bus = UpgradeButton::currentBusIndex;
    if (!shop::validBus(bus)) return;
    if (!shop::alterationOwned(bus, index())) {
        // A refused payment leaves the key, the rank and the face as they were. A paid one ends at
        // CHOOSE: it takes a second touch to make the alteration the chosen one.
        if (!shop::spend(price)) return;
        Log::info("PURCHASED: " + key());
        RankManager::AddXP(100);
        setButtonType(ButtonType::CHOOSE);
        if (auto owned = PrefKeys::listedString(key())) owned->set(keys::kBought);
        return;
    }
    setButtonType(ButtonType::CHOSEN);
    keys::currentAlteration(bus).set(index());
}

}  // namespace pb
