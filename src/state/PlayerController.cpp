/*
 * Sets up a battle when its scene is created: the stored mode, bus and level are repaired first, a
 * level that cannot be played sends the player back to the menu, and otherwise health, background,
 * tutorial windows, bus and the mode's controller follow. The repair has to come first because the
 * later steps read the stored choices again instead of being handed them. Health and the end flags
 * are statics that outlive the scene, so each battle that starts resets them. The stars are worked
 * out from that same health.
 */
#include "state/PlayerController.h"

#include <algorithm>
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
#include "state/IPlayableLevels.h"
#include "state/LeaveBattle.h"

namespace pb {
namespace {

// A reference that points at nothing is skipped, so a scene may leave such an object out.
void setActive(const ObjectRef& ref, bool on) {
    if (SceneObject* o = ref.get()) o->setActive(on);
}

}  // namespace

// Health is a fraction: 1 is full, and 0 or less counts as fallen in SetStars.
void PlayerController::SetFullHpSchool() {
    leftHP = centerHP = rightHP = 1;
    Wave = 1;
}

// Healing stops at full health: 0.9 with an amount of 0.25 gives 1, not 1.15. A fallen school is
// healed too and counts as standing again once it is above 0.
void PlayerController::IncreaseIfNeededHpSchool(float amount) {
    for (float* hp : {&leftHP, &centerHP, &rightHP})
        if (*hp < 1) *hp = std::min(1.f, *hp + amount);
}

// While the centre stands, each fallen side school costs a star: left 0, centre 0.5 and right 1
// give 2. A used second chance lowers the full score to 2 but takes nothing more off when a side
// school is down as well.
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
    // With the centre down no text was chosen, and the level's current stars keep the value stored
    // earlier.
    if (text) {
        Log::info(text + numberText(rightHP) + " " + numberText(leftHP) + " " +
                  numberText(centerHP));
        current.set(stars);
    }
    // A replay that earns 1 star leaves a stored best of 3 alone.
    IntKey best = keys::bestStarsOnLevel(n);
    if (best.get() < current.get()) best.set(current.get());
}

void PlayerController::checkStoredChoices() {
    // A damaged or hand-edited store must not give a battle without a bus, a
    // camera that never follows or a level that never ends. The fallback is
    // stored, so every part of the battle reads the same choice.
    if (!GameMode::isCampaign() && !GameMode::isDeathmatch()) {
        // No mode stored yet (a battle started before the film or a mode
        // button) is the campaign too, and nothing to report.
        if (keys::currentMode.exists())
            Log::error("Unknown mode \"" + keys::currentMode.get() + "\": playing Campaign");
        GameMode::setCampaign();
    }
    int bus = keys::currentModel.get();
    // Bus numbers start at 0, so kBuses itself is already out of range.
    if (bus < 0 || bus >= keys::kBuses) {
        Log::error("No bus " + std::to_string(bus) + ": placing bus 0");
        keys::currentModel.set(0);
    }
    int level = keys::currentLevel.get();
    // Levels count from 1: a stored 0 becomes 1, and anything above kLevels becomes kLevels.
    int playable = std::clamp(level, 1, keys::kLevels);
    if (playable != level) {
        Log::error("No level " + std::to_string(level) + ": playing level " +
                   std::to_string(playable));
        keys::currentLevel.set(playable);
    }
}

// Only a campaign level can be refused, and only when the controller's holder has an
// IPlayableLevels to ask. Without one the level counts as playable.
bool PlayerController::levelCanBePlayed() const {
    if (!GameMode::isCampaign()) return true;
    SceneObject* holder = RUSHController.get();
    IPlayableLevels* organizer = holder ? holder->get<IPlayableLevels>() : nullptr;
    if (!organizer) return true;
    int level = keys::currentLevel.get();
    std::string why = organizer->whyNotPlayable(level);
    if (why.empty()) return true;
    Log::error("Level " + std::to_string(level) + " cannot be played: " + why);
    return false;
}

void PlayerController::onCreate() {
    // Must run before the level check, which reads the stored mode and level.
    checkStoredChoices();
    if (!levelCanBePlayed()) {
        // Nothing of the battle starts: a level without its last wave, say,
        // would be won at the first step.
        LeaveBattle::leave();
        return;
    }
    // Left over from the last battle, this flag would hold a full score at 2 stars and block a new
    // second chance.
    HealedByWatchingAd = false;
    LocalisationSystem::SetLanguageFromDevice();
    SetBackGround();
    SetFullHpSchool();
    PlayTutorial();
    placeBus();
    // A Lost or Won still set from the battle before would make SecondChance::Offer refuse.
    isMissionAnimationPlaying = Lost = Won = false;

    int level = keys::currentLevel.get();
    if (GameMode::isCampaign() && level == 1)
        if (SceneObject* tab = tabItems.get()) {
            // 100 world units up: far out of view on the first level.
            Vec3 p = tab->transform().localPosition();
            // The lift is converted to canvas units: 100 * 108 = 10800.
            tab->transform().setLocalPosition(
                {p.x, p.y + kTabItemsLift * kCanvasUnitsPerWorldUnit, p.z});
        }
    bool dm = GameMode::isDeathmatch();
    setActive(itemSputnik, !dm);
    setActive(countOfSputnik, !dm);
    setActive(missionsButton, dm);
    // One controller is switched on here; the other mode's controller is left as the scene has it.
    if (dm)
        setActive(DMController, true);
    else
        setActive(RUSHController, true);
}

// Deathmatch takes precedence over the stored level, so level 25 in deathmatch still gets
// background 2. In the campaign, levels up to 20 use background 0 and level 21 onwards background
// 1.
void PlayerController::SetBackGround() {
    bool deathmatch = GameMode::isDeathmatch();
    bool countryside = keys::currentLevel.get() > 20;
    const char* track = deathmatch    ? "BackGroundHalloween"
                        : countryside ? "BackGroundCountrySide"
                                      : "BackGroundCity";
    // City and countryside differ in their main track but share this second layer.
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

// Goes through all three entries, so the backgrounds not chosen are switched off as well.
void PlayerController::showBackground(int index) {
    for (int i = 0; i < 3; ++i) {
        setActive(backgrounds[i].backGround, i == index);
        setActive(backgrounds[i].terrain, i == index);
    }
}

// The two windows cannot compete, as one needs level 1 and the other level 15. The keys are only
// read here, so a window opens again at each start of its level until its key has been stored.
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
    // Campaign level 2 is played with bus 0 until its key exists. The player's stored choice is
    // not changed, so it applies again afterwards.
    if (GameMode::isCampaign() && keys::currentLevel.get() == 2 &&
        !keys::showedIntroSputnik2.exists())
        index = 0;
    placedBusIndex = index;
    SceneObject* parent = player.get();
    // Without a player object the bus gets a default position and no parent.
    Vec3 at = parent ? parent->transform().position() : Vec3{};
    manager->spawnBus(index, at, parent);
}

}  // namespace pb
