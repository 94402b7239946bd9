/*
 * Lets a shop page sell its bus and then select it. onStart ties the button to a bus through the
 * page's name, and onFrame keeps the face in line with ownership until a choice begins. A touch
 * goes to buy or choose; choose stores the bus and hands the move to the SnapScrolling carousel.
 * startedProcessing is the lock between them: while it is true, onFrame leaves the face alone and
 * touches are ignored.
 */
#include "progression/BuySkin.h"

#include <charconv>

#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "menus/SnapScrolling.h"
#include "platform/engine/Engine.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiParticles.h"
#include "prefs/PrefKeys.h"
#include "progression/UpgradeButton.h"
#include "services/AudioManager.h"
#include "services/PlayGamesManager.h"
#include "services/RankManager.h"

namespace pb {

bool BuySkin::owned() const {
    return shop::busOwned(busInfo.busIndex);
}

void BuySkin::onStart() {
    startedProcessing = false;
    isChosen = false;
    if (!Content) Content = object().scene().findWithTag("CONTENT");
    SceneObject* page = object().parent() ? object().parent()->parent() : nullptr;
    int index = 0;
    // Leading digits are enough: a page named "2 (copy)" gives 2. A name without them leaves index
    // at 0, and a number that is no valid bus is put back to 0 before it is used to index the
    // arrays below.
    if (page) std::from_chars(page->name.data(), page->name.data() + page->name.size(), index);
    if (!shop::validBus(index)) index = 0;
    busInfo.busIndex = index;
    busInfo.price = prices[static_cast<size_t>(index)];
    if (Text* t = busInfo.nameOfTheBus.get())
        t->text = std::string(shop::kBuses[static_cast<size_t>(index)].name);
    // Keys and scripts press the page's button by the bus it is for.
    if (auto* b = object().get<Button>(); b && b->control.empty())
        b->control = "Bus" + std::to_string(index);
    auto* carousel = Content ? Content->get<SnapScrolling>() : nullptr;
    // Without a matching entry in Models the template name stays as it was, and if that is empty
    // no model is spawned.
    if (carousel && static_cast<size_t>(index) < carousel->Models.size())
        busInfo.modelOfTheBus = carousel->Models[static_cast<size_t>(index)];
    SceneObject* place = busInfo.placeToSpawnModel.get();
    if (place && !busInfo.modelOfTheBus.empty())
        engine().templates().spawnAsBuilt(busInfo.modelOfTheBus, place);
}

void BuySkin::onFrame() {
    if (Text* t = priceText.get()) t->text = std::to_string(busInfo.price);
    // Asked anew each frame, so a bus won from a chest changes this face without a call from
    // there.
    if (!startedProcessing) setButtonType(owned() ? ButtonType::CHOOSE : ButtonType::PRICECOINS);
}

void BuySkin::setButtonType(ButtonType type) {
    buttonType = type;
    if (SceneObject* t = texts_CHOOSE.get()) t->setActive(type == ButtonType::CHOOSE);
    if (SceneObject* t = texts_PRICECOINS.get()) t->setActive(type == ButtonType::PRICECOINS);
    auto* image = object().get<UiImage>();
    if (type == ButtonType::CHOOSE) {
        // Taking the CHOOSE face also releases the lock and removes the mark that choose() set, so
        // a call in the middle of a choice makes the button accept touches again.
        isChosen = false;
        startedProcessing = false;
        if (SceneObject* s = SELECTED.get()) s->setActive(false);
        if (image) {
            image->setEnabled(true);
            if (!sprites_CHOOSE.empty()) image->setSprite(sprites_CHOOSE);
        }
    } else if (type == ButtonType::PRICECOINS && image) {
        image->setEnabled(true);
        if (!sprites_PRICECOINS.empty()) image->setSprite(sprites_PRICECOINS);
    }
}

void BuySkin::onTouchReleasedAsButton() {
    if (!Buttons::AbleToClick || UpgradeButton::currentPageIsUpgrade) return;
    // A choice under way (the way to the levels or a battle) takes no second touch.
    if (startedProcessing) return;
    if (owned())
        choose();
    else
        buy();
}

void BuySkin::buy() {
    if (!shop::spend(busInfo.price)) return;
    setButtonType(ButtonType::CHOOSE);
    keys::busBought(busInfo.busIndex).set(keys::kBought);
    // ChestController::DropBus adds to the same count, so three buses bought and two won reach 5
    // together. The == ties the achievement to that fifth one.
    int bought = keys::busesBought.add(1);
    RankManager::AddXP(200);
    if (SceneObject* b = upgradeButton.get())
        if (auto* u = b->get<UpgradeButton>()) u->ActivateButton();
    if (SceneObject* conf = menu::tagged("Conf"))
        for (UiParticles* p : conf->getAllInChildren<UiParticles>())
            if (p->object().name.find("Confetti") != std::string::npos) p->play();
    AudioManager::play("BtnBuy");
    if (bought == 5)
        PlayGamesManager::UnlockAchievement(PlayGamesManager::AchievementID::WealtyPerson);
}

void BuySkin::choose() {
    // Without this lock the next onFrame would bring the CHOOSE face back and hide SELECTED again.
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
