#include "state/PlayerController.h"

#include <cstdio>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"
#include "services/LocalisationSystem.h"
#include "state/IBusSpawner.h"

namespace pb {
namespace {

void setActive(const ObjectRef& ref, bool on) {
    if (SceneObject* o = ref.get()) o->setActive(on);
}

}  // namespace

void PlayerController::SetFullHpSchool() {
    leftHP = centerHP = rightHP = 1;
    Wave = 1;
}

void PlayerController::IncreaseIfNeededHpSchool(float amount) {
    for (float* hp : {&leftHP, &centerHP, &rightHP})
        if (*hp < 1) *hp = std::min(1.f, *hp + amount);
}

void PlayerController::SetStars() {
    int n = keys::currentLevel.get();
    IntKey current = keys::currentStarsOnLevel(n);
    int stars = 0;
    const char* text = nullptr;
    bool leftDown = leftHP <= 0, rightDown = rightHP <= 0;
    if (leftHP > 0 && centerHP > 0 && rightHP > 0) {
        stars = HealedByWatchingAd ? 2 : 3;
        text = HealedByWatchingAd ? "2 stars!!!!!!!" : "3 stars!!!!!!!";
    } else if (leftDown != rightDown && centerHP > 0) {
        stars = 2;
        text = "2 stars!!!!!!!";
    } else if (leftDown && rightDown && centerHP > 0) {
        stars = 1;
        text = "1 star!!!!!!!";
    }
    if (text) {
        Log::info(text + numberText(rightHP) + " " + numberText(leftHP) + " " +
                  numberText(centerHP));
        current.set(stars);
    }
    IntKey best = keys::bestStarsOnLevel(n);
    if (best.get() < current.get()) best.set(current.get());
}

void PlayerController::onCreate() {
    HealedByWatchingAd = false;
    LocalisationSystem::SetLanguageFromDevice();
    SetBackGround();
    SetFullHpSchool();
    PlayTutorial();
    placeBus();
    isMissionAnimationPlaying = Lost = Won = false;

    int level = keys::currentLevel.get();
    if (GameMode::isCampaign() && level == 1)
        if (SceneObject* tab = tabItems.get()) {
            // 100 world units up: far out of view on the first level.
            Vec3 p = tab->transform().localPosition();
            tab->transform().setLocalPosition(
                {p.x, p.y + kTabItemsLift * kCanvasUnitsPerWorldUnit, p.z});
        }
    bool dm = GameMode::isDeathmatch();
    setActive(itemSputnik, !dm);
    setActive(countOfSputnik, !dm);
    setActive(missionsButton, dm);
    if (dm)
        setActive(DMController, true);
    else
        setActive(RUSHController, true);
}

void PlayerController::SetBackGround() {
    if (AudioManager* a = AudioManager::instance) {
        a->Stop("BackGroundCountrySide");
        a->Stop("BackGroundHalloween");
        a->Stop("MainTheme");
    }
    if (GameMode::isDeathmatch()) {
        AudioManager::play("BackGroundHalloween");
        AudioManager::play("BackGroundHalloween+");
        if (AudioManager::instance) AudioManager::instance->SetVolume("BackGroundHalloween", 0.1f);
        showBackground(2);
        return;
    }
    bool countryside = keys::currentLevel.get() > 20;
    AudioManager::play(countryside ? "BackGroundCountrySide" : "BackGroundCity");
    AudioManager::play("BackGroundCity+");
    showBackground(countryside ? 1 : 0);
}

void PlayerController::showBackground(int index) {
    for (int i = 0; i < 3; ++i) {
        setActive(backgrounds[i].backGround, i == index);
        setActive(backgrounds[i].terrain, i == index);
    }
}

void PlayerController::PlayTutorial() {
    int level = keys::currentLevel.get();
    bool campaign = GameMode::isCampaign();
    if (!keys::PlayedTutorialHowToShoot.exists() && campaign && level == 1) {
        Log::info("PLAYTUTORHOWTOSHOOT");
        setActive(TutorialWindow, true);
        setActive(tutor1, true);
        setActive(tutor2, false);
    }
    if (!keys::PlayedTutorialNewChallange.exists() && campaign && level == 15) {
        Log::info("PLAYTUTORNEWCHALLANGE");
        setActive(TutorialWindow, true);
        setActive(tutor2, true);
        setActive(tutor1, false);
    }
}

void PlayerController::placeBus() {
    SceneObject* holder = scene().findWithTag("BusManager");
    IBusSpawner* manager = holder ? holder->get<IBusSpawner>() : nullptr;
    if (!manager) {
        Log::error("CAN NOT FIND BUSMANAGER!");
        return;
    }
    int index = keys::currentModel.get();
    if (GameMode::isCampaign() && keys::currentLevel.get() == 2 &&
        !keys::showedIntroSputnik2.exists())
        index = 0;
    placedBusIndex = index;
    SceneObject* parent = player.get();
    Vec3 at = parent ? parent->transform().position() : Vec3{};
    manager->spawnBus(index, at, parent);
}

}  // namespace pb
