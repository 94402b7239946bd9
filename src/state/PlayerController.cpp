#include "state/PlayerController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "bus/BusManager.h"
#include "levels/LevelOrganizer.h"
#include "levels/LevelTable.h"
#include "menus/LeaveBattle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/store/PreferenceStore.h"
#include "services/AudioManager.h"
#include "services/LocalisationSystem.h"

namespace pb {
namespace {

bool isDeathmatch() {
    return Prefs::getString("currentMode") == "Deathmatch";
}
bool isCampaign() {
    return Prefs::getString("currentMode") == "Campaign";
}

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
    int n = Prefs::getInt("currentLevel");
    std::string current = "currentStarsOnLevel" + std::to_string(n);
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
        Prefs::setInt(current, stars);
    }
    std::string best = "bestStarsOnLevel" + std::to_string(n);
    if (Prefs::getInt(best) < Prefs::getInt(current)) Prefs::setInt(best, Prefs::getInt(current));
}

void PlayerController::checkStoredChoices() {
    // A damaged or hand-edited store must not give a battle without a bus, a
    // camera that never follows or a level that never ends. The fallback is
    // stored, so every part of the battle reads the same choice.
    std::string mode = Prefs::getString("currentMode");
    if (mode != "Campaign" && mode != "Deathmatch") {
        // No mode stored yet (a battle started before the film or a mode
        // button) is the campaign too, and nothing to report.
        if (Prefs::hasKey("currentMode"))
            Log::error("Unknown mode \"" + mode + "\": playing Campaign");
        Prefs::setString("currentMode", "Campaign");
    }
    int bus = Prefs::getInt("currentModel");
    if (bus < 0 || bus >= BusManager::kBusCount) {
        Log::error("No bus " + std::to_string(bus) + ": placing bus 0");
        Prefs::setInt("currentModel", 0);
    }
    int level = Prefs::getInt("currentLevel");
    int playable = std::clamp(level, 1, LevelTable::kCampaignLevels);
    if (playable != level) {
        Log::error("No level " + std::to_string(level) + ": playing level " +
                   std::to_string(playable));
        Prefs::setInt("currentLevel", playable);
    }
}

bool PlayerController::levelCanBePlayed() const {
    if (!isCampaign()) return true;
    SceneObject* holder = RUSHController.get();
    LevelOrganizer* organizer = holder ? holder->get<LevelOrganizer>() : nullptr;
    if (!organizer) return true;
    int level = Prefs::getInt("currentLevel");
    std::string why = organizer->whyNotPlayable(level);
    if (why.empty()) return true;
    Log::error("Level " + std::to_string(level) + " cannot be played: " + why);
    return false;
}

void PlayerController::onCreate() {
    checkStoredChoices();
    if (!levelCanBePlayed()) {
        // Nothing of the battle starts: a level without its last wave, say,
        // would be won at the first step.
        LeaveBattle::leave();
        return;
    }
    HealedByWatchingAd = false;
    LocalisationSystem::SetLanguageFromDevice();
    SetBackGround();
    SetFullHpSchool();
    PlayTutorial();
    placeBus();
    isMissionAnimationPlaying = Lost = Won = false;

    int level = Prefs::getInt("currentLevel");
    if (isCampaign() && level == 1)
        if (SceneObject* tab = tabItems.get()) {
            // 100 world units up: far out of view on the first level.
            Vec3 p = tab->transform().localPosition();
            tab->transform().setLocalPosition(
                {p.x, p.y + kTabItemsLift * kCanvasUnitsPerWorldUnit, p.z});
        }
    bool dm = isDeathmatch();
    setActive(itemSputnik, !dm);
    setActive(countOfSputnik, !dm);
    setActive(missionsButton, dm);
    if (dm)
        setActive(DMController, true);
    else
        setActive(RUSHController, true);
}

void PlayerController::SetBackGround() {
    bool deathmatch = isDeathmatch();
    bool countryside = Prefs::getInt("currentLevel") > 20;
    const char* track = deathmatch    ? "BackGroundHalloween"
                        : countryside ? "BackGroundCountrySide"
                                      : "BackGroundCity";
    const char* layer = deathmatch ? "BackGroundHalloween+" : "BackGroundCity+";
    // Whatever the last scene played (the menu's theme, another battle's
    // background) stops, so that two loops never play at once.
    if (AudioManager* a = AudioManager::instance) a->StopMusicExcept({track, layer});
    AudioManager::play(track);
    AudioManager::play(layer);
    if (deathmatch) {
        if (AudioManager::instance) AudioManager::instance->SetVolume(track, 0.1f);
        showBackground(2);
        return;
    }
    showBackground(countryside ? 1 : 0);
}

void PlayerController::showBackground(int index) {
    for (int i = 0; i < 3; ++i) {
        setActive(backgrounds[i].backGround, i == index);
        setActive(backgrounds[i].terrain, i == index);
    }
}

void PlayerController::PlayTutorial() {
    int level = Prefs::getInt("currentLevel");
    bool campaign = isCampaign();
    if (!Prefs::hasKey("PlayedTutorialHowToShoot") && campaign && level == 1) {
        Log::info("PLAYTUTORHOWTOSHOOT");
        setActive(TutorialWindow, true);
        setActive(tutor1, true);
        setActive(tutor2, false);
    }
    if (!Prefs::hasKey("PlayedTutorialNewChallange") && campaign && level == 15) {
        Log::info("PLAYTUTORNEWCHALLANGE");
        setActive(TutorialWindow, true);
        setActive(tutor2, true);
        setActive(tutor1, false);
    }
}

void PlayerController::placeBus() {
    SceneObject* holder = scene().findWithTag("BusManager");
    BusManager* manager = holder ? holder->get<BusManager>() : nullptr;
    if (!manager) {
        Log::error("CAN NOT FIND BUSMANAGER!");
        return;
    }
    int index = Prefs::getInt("currentModel");
    if (isCampaign() && Prefs::getInt("currentLevel") == 2 && !Prefs::hasKey("showedIntroSputnik2"))
        index = 0;
    placedBusIndex = index;
    SceneObject* parent = player.get();
    Vec3 at = parent ? parent->transform().position() : Vec3{};
    manager->spawnBus(index, at, parent);
}

}  // namespace pb
