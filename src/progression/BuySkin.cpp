#include "progression/BuySkin.h"

#include <charconv>

#include "menus/Buttons.h"
#include "menus/SnapScrolling.h"
#include "platform/engine/Engine.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "prefs/PrefKeys.h"
#include "progression/UpgradeButton.h"
#include "services/AudioManager.h"

namespace pb {

bool BuySkin::owned() const {
    return keys::busBought(busInfo.busIndex).get() == keys::kBought;
}

void BuySkin::onStart() {
    startedProcessing = false;
    isChosen = false;
    if (!Content) Content = object().scene().findWithTag("CONTENT");
    SceneObject* page = object().parent() ? object().parent()->parent() : nullptr;
    int index = 0;
    if (page) std::from_chars(page->name.data(), page->name.data() + page->name.size(), index);
    if (index < 0 || index >= static_cast<int>(kBuses.size())) index = 0;
    busInfo.busIndex = index;
    busInfo.price = kBuses[static_cast<size_t>(index)].price;
    if (Text* t = busInfo.nameOfTheBus.get()) t->text = kBuses[static_cast<size_t>(index)].name;
    // Keys and scripts press the page's button by the bus it chooses.
    if (auto* b = object().get<Button>(); b && b->control.empty())
        b->control = "Bus" + std::to_string(index);
    auto* carousel = Content ? Content->get<SnapScrolling>() : nullptr;
    SceneObject* place = busInfo.placeToSpawnModel.get();
    if (carousel && place && static_cast<size_t>(index) < carousel->Models.size())
        engine().templates().spawnAsBuilt(carousel->Models[static_cast<size_t>(index)], place);
}

void BuySkin::onFrame() {
    if (Text* t = priceText.get()) t->text = std::to_string(busInfo.price);
    if (!startedProcessing) setButtonType(owned() ? ButtonType::CHOOSE : ButtonType::PRICECOINS);
}

void BuySkin::setButtonType(ButtonType type) {
    buttonType = type;
    if (SceneObject* t = texts_CHOOSE.get()) t->setActive(type == ButtonType::CHOOSE);
    if (SceneObject* t = texts_PRICECOINS.get()) t->setActive(type == ButtonType::PRICECOINS);
    auto* image = object().get<UiImage>();
    if (type == ButtonType::CHOOSE) {
        isChosen = false;
        startedProcessing = false;
        if (SceneObject* s = SELECTED.get()) s->setActive(false);
        if (image) {
            image->setEnabled(true);
            if (!sprites_CHOOSE.empty()) image->setSprite(sprites_CHOOSE);
        }
    } else if (image && !sprites_PRICECOINS.empty()) {
        image->setSprite(sprites_PRICECOINS);
    }
}

void BuySkin::onTouchReleasedAsButton() {
    if (!Buttons::AbleToClick || UpgradeButton::currentPageIsUpgrade) return;
    // Buying comes with the shop; an owned bus is chosen and the way leads on.
    if (!owned()) return;
    startedProcessing = true;
    isChosen = true;
    keys::currentModel.set(busInfo.busIndex);
    auto* carousel = Content ? Content->get<SnapScrolling>() : nullptr;
    if (carousel) {
        if (SceneObject* back = carousel->FindBackgroundOfPan(busInfo.busIndex))
            if (auto* clips = back->get<ClipPlayer>()) clips->play();
        carousel->moveToSelectedButton = true;
        carousel->selectedButtonID = busInfo.busIndex;
    }
    if (auto* image = object().get<UiImage>()) image->setEnabled(false);
    if (SceneObject* t = texts_CHOOSE.get()) t->setActive(false);
    if (SceneObject* t = texts_PRICECOINS.get()) t->setActive(false);
    if (SceneObject* s = SELECTED.get()) s->setActive(true);
    if (carousel) carousel->PlayAnimation();
    AudioManager::play("Btn1");
}

}  // namespace pb
