/*
 * Times the waves of a deathmatch run and turns each wave that is survived into rewards and a
 * harder wave. onStart resets the run and starts spawnRhythm, an endless routine that asks the
 * spawner on the same object for a pattern at each tick. onPhysicsStep measures the wave and calls
 * clearWave once its length is reached; clearWave pays out, empties the field and leaves it to
 * pauseAfterWave to open the next wave. Two flags link these parts: isSpawningWave lets the timer
 * run, and levelended holds back spawning during the pause.
 */
#include "levels/DeathmatchLevelController.h"

#include <cmath>

#include "enemies/Enemy.h"
#include "enemies/IOffScreenTab.h"
#include "levels/DeathmatchSpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"
#include "services/GameCenterManager.h"
#include "services/PlayGamesManager.h"
#include "services/RankManager.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

void setText(const ObjectRef& ref, const std::string& text) {
    if (SceneObject* o = ref.get())
        if (auto* t = o->get<Text>()) t->setText(text);
}

}  // namespace

DeathmatchSpawner* DeathmatchLevelController::spawner() const {
    return getComponent<DeathmatchSpawner>();
}

// The rhythm asks this before each pattern and the spawner asks again before each enemy, so a
// delayed or grouped pattern that outlasts its wave adds nobody in the pause.
bool DeathmatchLevelController::spawningStopped() const {
    return levelended || PlayerController::Lost;
}

void DeathmatchLevelController::onStart() {
    PlayerController::Wave = 1;
    cooldownAfterWave = rules.pauseAfterWave;
    EnemiesAlive = 0;
    if (UiImage* bar = lengthOfWave.get()) bar->fillAmount = 0;
    startTime = static_cast<float>(engine().clock().time());
    runStart_ = startTime;
    survived_ = 0;
    levelended = false;
    isSpawningWave = true;
    newRecordSet = false;
    cameraFollow = scene().findWithTag("cameraFollow");
    if (!cameraFollow) Log::error("CAN NOT FIND CAMERA FOLLOW! ");
    if (!currentWaveText && !currentWaveTextName.empty())
        currentWaveText = scene().find(currentWaveTextName);
    setText(currentWaveText, "WAVE " + std::to_string(PlayerController::Wave));
    startRoutine(spawnRhythm());
}

Routine DeathmatchLevelController::spawnRhythm() {
    for (;;) {
        // The flag is read only when the loop comes round, so a wait already under way when
        // clearWave sets it runs out first, and the firstTick wait follows it.
        if (IsFirstEnemy) {
            co_await wait(rules.firstTick);
            IsFirstEnemy = false;
        } else {
            float pause = Random::range(rules.tickMin, rules.tickMax);
            co_await wait(pause);
        }
        // Going round again leads back to a wait, so the rhythm idles through pauses and after a
        // loss instead of ending.
        if (spawningStopped()) continue;
        if (DeathmatchSpawner* s = spawner()) s->SpawnRandomly();
    }
}

void DeathmatchLevelController::onPhysicsStep() {
    float now = static_cast<float>(engine().clock().time());
    // Stops growing at the loss, which leaves the length of the run for stateJson.
    if (!PlayerController::Lost) survived_ = now - runStart_;
    DeathmatchSpawner* s = spawner();
    float length = s ? s->LengthOfLevelInSeconds : 0;
    bool running = isSpawningWave && !levelended && !PlayerController::Lost;
    // While held, startTime is moved along so that now - startTime stays equal to secondsPassed: a
    // timer held at 12 s goes on from 12 s. After clearWave that value is 0, so the next wave
    // starts from zero.
    if (!running) {
        // Held: the clock moves on without the wave.
        startTime = now - secondsPassed;
    } else {
        float t = now - startTime;
        // With a wrap of 60, 75 s reads as 15 s. The result stays below the wrap, so a wave length
        // must be smaller than timerWrap for the wave to end.
        secondsPassed = rules.timerWrap > 0 ? std::fmod(t, rules.timerWrap) : t;
    }
    // The bar stays full through the pause; in a wave it shows the share that has passed, 15 s of
    // 60 giving 0.25.
    if (UiImage* bar = lengthOfWave.get())
        bar->fillAmount = !isSpawningWave || levelended ? 1.f
                          : length > 0                  ? secondsPassed / length
                                                        : 0.f;
    if (running && length > 0 && secondsPassed >= length) clearWave();
}

void DeathmatchLevelController::clearWave() {
    using A = PlayGamesManager::AchievementID;
    using PC = PlayerController;
    Log::info("ADDING WAVE!!!!!!!!!!!!!!!");
    ++PC::Wave;

    // Health is looked at only now, at the end of the wave, and all three parts must be at exactly
    // 1. A damaged wave does not reset the count, so the waves need not follow one another.
    if (PC::leftHP == 1 && PC::centerHP == 1 && PC::rightHP == 1) ++timesUndamaged;
    if (timesUndamaged >= keys::MissionThirdAdd.get()) keys::MissionThirdValue.set(1);
    ++timesPassed;
    if (timesPassed >= keys::MissionSecondAdd.get()) keys::MissionSecondValue.set(1);

    // The record is kept the moment it is beaten, so a run that ends badly
    // later still has it.
    if (keys::maxWavesPassed.get() < timesPassed) {
        // Only a strictly higher count gets here. With a stored best of 5, the sixth wave sets the
        // flag, and each further wave raises the best and posts again.
        newRecordSet = true;
        keys::maxWavesPassed.set(timesPassed);
        PlayGamesManager::PostToLeaderboard(timesPassed,
                                            PlayGamesManager::LeaderboardID::MAXWAVESPASSED);
        GameCenterManager::PostToLeaderboard(timesPassed,
                                             PlayGamesManager::LeaderboardID::MAXWAVESPASSED);
    }
    // With bands from 20, 10 and 5 waves, 12 passed waves ask for the second one only. The break
    // stands outside the name check, so an unknown achievement name does not fall through to a
    // lower band.
    for (const Rules::Survival& band : rules.survival) {
        if (timesPassed < band.fromWaves) continue;
        if (std::optional<A> a = PlayGamesManager::achievementNamed(band.achievement)) {
            PlayGamesManager::UnlockAchievement(*a);
            GameCenterManager::UnlockAchievement(*a);
        }
        break;
    }
    RankManager::AddXP(rules.experiencePerWave);

    isSpawningWave = false;
    startRoutine(pauseAfterWave());
    wipeOutEnemies();

    levelended = true;
    // Makes the rhythm begin the next wave with its firstTick wait, while the zeroed timer is held
    // by onPhysicsStep until the pause is over.
    IsFirstEnemy = true;
    secondsPassed = 0;
    Log::info("WAVE ENDED!");
    Log::info("ENEMIES ALIVE: " + std::to_string(EnemiesAlive));
}

void DeathmatchLevelController::wipeOutEnemies() {
    // Removed, not killed: no coins, no kill counted, no rag doll.
    for (SceneObject* logic : scene().findAllWithTag("logic")) {
        AudioManager::play("BloodSplash" + std::to_string(Random::range(1, 7)));
        Enemy* enemy = logic->get<Enemy>();
        Transform* centre = enemy ? enemy->CenterOfEnemy() : nullptr;
        Vec3 at = centre ? centre->position() : logic->transform().position();
        if (engine().templates().has(bloodOnDeathParticle))
            engine().templates().spawn(bloodOnDeathParticle, at);
        // The tagged object may sit below the enemy's root, so its parent is destroyed where there
        // is one, taking the whole enemy with it. The off-screen tab is deleted first, while the
        // root can still be asked for it.
        SceneObject* root = logic->parent() ? logic->parent() : logic;
        if (auto* tab = root->get<IOffScreenTab>()) tab->deleteTab();
        scene().destroy(root);
        // Balances the increment in CreateEnemy.
        --EnemiesAlive;
    }
}

Routine DeathmatchLevelController::pauseAfterWave() {
    co_await wait(rules.pauseAfterWave);
    // clearWave has already raised Wave, so this gives the length of the coming wave. It is set
    // before the timer is released, or the first step would measure against the old length.
    if (DeathmatchSpawner* s = spawner()) s->CalculateLengthOfLevelInSeconds();
    isSpawningWave = true;
    levelended = false;
    Log::info("WAVE STARTED!");
    PlayerController::IncreaseIfNeededHpSchool(rules.healAfterWave);
    AudioManager::play("Transition2");
    showWave();
}

void DeathmatchLevelController::showWave() {
    std::string wave = "WAVE " + std::to_string(PlayerController::Wave);
    setText(currentWaveText, wave);
    if (SceneObject* banner = textOfNumberOfWave.get()) {
        banner->setActive(true);
        if (auto* t = banner->get<Text>()) t->setText(wave + "!");
        if (auto* clips = banner->get<ClipPlayer>()) clips->play();
    }
}

nlohmann::json DeathmatchLevelController::stateJson() const {
    nlohmann::json d;
    const DeathmatchSpawner* s = spawner();
    d["wave"] = PlayerController::Wave;
    d["secondsIntoWave"] = secondsPassed;
    d["waveLength"] = s ? s->LengthOfLevelInSeconds : 0.f;
    d["enemiesAlive"] = EnemiesAlive;
    d["wavesPassed"] = timesPassed;
    d["undamagedWaves"] = timesUndamaged;
    d["newRecordSet"] = newRecordSet;
    d["betweenWaves"] = levelended;
    d["enemiesSpawned"] = s ? s->overallAmountOfEnemies : 0;
    // Game seconds from the start of the run to its loss (or to now).
    d["secondsSurvived"] = survived_;
    return d;
}

}  // namespace pb
