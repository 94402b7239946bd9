/*
 * Sells sputniks and puts them on free places. A press goes through the lesson cases or the
 * ordinary checks to placeAt, which gathers the places by tag, spends the price, fills one place
 * and starts the cooldown. The price is derived from the static putniksSetted, which placeSputnik
 * raises, so SetNewPrice has to follow each placement. onFrame runs the cooldown and keeps the
 * texts, fill and sprite current.
 */
#include "abilities/SelectItem.h"

#include <algorithm>
#include <string>

#include "abilities/Sputnik.h"
#include "abilities/placeSputnik.h"
#include "abilities/sputnikCount.h"
#include "levels/CoinDrop.h"
#include "menus/SettingsInGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"
#include "state/SputnikLesson.h"

namespace pb {
namespace {

// Level 2 before its lesson has been shown.
bool beforeTheLesson() {
    return GameMode::isCampaign() && keys::currentLevel.get() == 2 &&
           !keys::showedIntroSputnik2.exists();
}

}  // namespace

int SelectItem::priceAfter(int placed) {
    switch (placed) {
        case 0:
            return 4;
        case 1:
            return 6;
        case 2:
            return 8;
        default:
            return 0;
    }
}

void SelectItem::onCreate() {
    curImage = object().get<UiImage>();
    // These static counters outlive the scene, so each battle clears them here. putniksSetted has
    // to be zero before SetNewPrice reads it, which gives the opening price of 4.
    putniksSetted = 0;
    Sputnik::coinsDropped = 0;
    CoinDrop::coinsCollected = 0;
    isFull = false;
    SetNewPrice();
    allowedToSet = true;
}

void SelectItem::SetNewPrice() {
    priceForSputnik = priceAfter(putniksSetted);
}

void SelectItem::onFrame() {
    if (Text* t = indicator.get()) t->setText(std::to_string(putniksSetted) + "/3");
    // A price of 0 (all placed) reads as nothing at all.
    if (Text* t = price.get())
        t->setText(priceForSputnik == 0 ? std::string(" ") : std::to_string(priceForSputnik));
    if (!allowedToSet) {
        cooldown -= engine().clock().deltaTime();
        if (cooldown <= 0) allowedToSet = true;
    }
    // The share of the cooldown still left, clamped so that the last frame's negative remainder
    // shows as empty.
    if (UiImage* fill = fillImage.get())
        fill->fillAmount = cooldownTime > 0 ? std::max(0.f, cooldown) / cooldownTime : 0;
    if (UiImage* image = curImage.get()) {
        // The limit on placed sputniks is needed as well: once all are placed the price is 0,
        // which any count of zero or more would cover.
        bool ready =
            sputnikCount::count >= priceForSputnik && allowedToSet && putniksSetted < kPlaces;
        const std::string& sprite = ready ? spriteWhenReady : ordinarySprite;
        if (!sprite.empty() && sprite != shownSprite_) {
            image->setSprite(sprite);
            shownSprite_ = sprite;
        }
    }
}

bool SelectItem::pressable() const {
    // The lesson switches a control off by making its button deaf.
    const Button* b = object().get<Button>();
    // An object without a Button component counts as pressable.
    return !b || b->interactable();
}

void SelectItem::onPointerDown(const Pointer&) {
    if (!pressable()) return;
    if (beforeTheLesson()) {
        // The lesson places its sputnik where its camera will look.
        if (SputnikLesson::waitsForSputnik()) {
            // placeAt clamps the index, so 2 means the third free place, or the last one if fewer
            // are left.
            chooseThePlace(2);
            SputnikLesson::running->IfPressedSputnik();
        }
        return;
    }
    int level = keys::currentLevel.get();
    // Unlike the ordinary path, this one does not look at the energy count, isFull or a running
    // cooldown.
    if (GameMode::isCampaign() && (level == 2 || level == 3) && SputnikLesson::waitsForSputnik()) {
        // The prompt's sputnik is the player's first: no price, no cooldown.
        chooseThePlace();
        SputnikLesson::running->IfPressedSputnik3();
        return;
    }
    if (isFull || !allowedToSet || SettingsInGame::GameIsFreezed) return;
    if (sputnikCount::count >= priceForSputnik) {
        chooseThePlace();
    } else if (ClipPlayer* clips = countOfSputnik.get()) {
        clips->play();
    }
}

void SelectItem::chooseThePlace() {
    placeAt(-1, true);
}

void SelectItem::chooseThePlace(int place) {
    placeAt(place, false);
}

void SelectItem::placeAt(int place, bool random) {
    // Searched afresh on each press, because a filled place loses its tag and drops out of the
    // result.
    gos.clear();
    for (SceneObject* o : scene().findAllWithTag("placeForSputnik"))
        gos.emplace_back(o);
    // isFull is set here, by a press that finds nothing free, and not by the placement that fills
    // the last place. Returning now also keeps the clamp below valid, as it needs n to be at least
    // 1.
    if (gos.empty()) {
        isFull = true;
        return;
    }
    int n = static_cast<int>(gos.size());
    int index = random ? Random::range(0, n) : std::clamp(place, 0, n - 1);
    AudioManager::play("Ability3");
    // Spends the price shown before this placement. The first sputnik costs 4; SetSputnik then
    // raises putniksSetted to 1, and SetNewPrice moves the price to 6. Swapping these steps would
    // charge the wrong amount.
    sputnikCount::spend(priceForSputnik);
    if (SceneObject* o = gos[static_cast<size_t>(index)].get())
        if (auto* p = o->get<placeSputnik>()) p->SetSputnik();
    SetNewPrice();
    // Lesson placements pass through here too, so they start the cooldown like any other.
    cooldown = cooldownTime;
    allowedToSet = false;
}

}  // namespace pb
