#include "levels/campaignLevelController.h"

#include <cmath>

#include "enemies/IDieable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

// Later enemies draw in front of earlier ones: each gets its own band of
// drawing orders, wide enough for all of its sprites.
constexpr int kDrawOrderBand = 300;
// The trickle's first pause, and its pause between two checks.
constexpr float kTrickleStartDelay = 1;
constexpr float kTrickleCheckPause = 0.1f;
// Wave enemies come every 2 to 3 seconds; half the time a second one follows.
constexpr float kWaveStepMin = 2, kWaveStepMax = 3;
constexpr float kWavePairDelay = 0.3f;

// The logic object of a spawned enemy: the object tagged "logic" at or under
// the root (its first child in every enemy template).
SceneObject* logicOf(SceneObject& root) {
    if (root.tag == "logic") return &root;
    for (SceneObject* c : root.children())
        if (SceneObject* l = logicOf(*c)) return l;
    return nullptr;
}

bool aliveLogic(const SceneObject& logic) {
    const IDieable* d = logic.get<IDieable>();
    return d && !d->IsDead();
}

}  // namespace

campaignLevelController::LevelInfo* campaignLevelController::level() const {
    LevelOrganizer* o = levelOrganizer.get();
    return o ? o->CurrentLevel() : nullptr;
}

void campaignLevelController::onStart() {
    if (!levelOrganizer) levelOrganizer = getComponent<LevelOrganizer>();
    if (!lengthOfLevel && !lengthOfLevelName.empty())
        if (SceneObject* bar = scene().find(lengthOfLevelName)) {
            lengthOfLevel = bar->get<UiImage>();
            // A bar found by name fills from the left as the level goes on.
            if (UiImage* image = lengthOfLevel.get()) {
                image->type = UiImage::Type::Filled;
                image->fillMethod = UiImage::FillMethod::Horizontal;
            }
        }

    cooldownBeforeWave = 0;
    cooldownAfterWave = 0;
    firstEnemy = true;
    waitedBeforeWave = waitedAfterWave = true;
    AllowedToSpawnEnemiesOrdinary = true;
    allowedToSpawnOrdinary = true;
    levelended = false;
    if (UiImage* bar = lengthOfLevel.get()) bar->fillAmount = 0;
    isSpawningWave = false;
    waveName_.clear();
    startTime = static_cast<float>(engine().clock().time());
    killedAtStart_ = keys::enemiesKilled.get();

    cameraFollow = scene().findWithTag("cameraFollow");
    if (!cameraFollow) Log::error("CAN NOT FIND CAMERA FOLLOW! ");

    startRoutine(SpawnEnemiesOrdinary());
    startRoutine(SpawnWave());
}

Routine campaignLevelController::SpawnEnemiesOrdinary() {
    co_await wait(kTrickleStartDelay);
    for (;;) {
        LevelInfo* l = level();
        if (l && !levelended && AllowedToSpawnEnemiesOrdinary && !PlayerController::Lost) {
            firstEnemy = false;
            float pause = l->GetSecondsToSpawnOrdinary();
            co_await wait(pause);
            // The battle may have been won or lost during the wait. The record
            // lives in the organizer, which outlives any wait here.
            LevelInfo* now = levelended || PlayerController::Lost ? nullptr : level();
            if (now) {
                CreateEnemy(now->GetEnemy());
                ++levelOrganizer->currentAmountOfEnemiesOrdinary;
            }
        }
        co_await wait(kTrickleCheckPause);
    }
}

void campaignLevelController::spawnWaveEnemy() {
    LevelInfo* l = level();
    if (!l) return;
    CreateEnemy(l->GetEnemy());
    l->EnemiesInCurrentWave(l->EnemiesInCurrentWave() - 1);
}

Routine campaignLevelController::SpawnWave() {
    for (;;) {
        float pause = Random::range(kWaveStepMin, kWaveStepMax);
        co_await wait(pause);
        LevelInfo* l = level();
        if (!l || levelended || PlayerController::Lost || !isSpawningWave || !waitedBeforeWave)
            continue;
        spawnWaveEnemy();
        // The second one does not look at the count: a wave of one can bring two.
        if (Random::range(0, 2) == 0) {
            co_await wait(kWavePairDelay);
            if (!levelended && !PlayerController::Lost) spawnWaveEnemy();
        }
        l = level();
        if (l && l->EnemiesInCurrentWave() <= 0) {
            isSpawningWave = false;
            waveName_.clear();
            if (l->EnabledWave("Last")) {
                Log::info("NOT LAST WAVE");
                cooldownAfterWave = kRestAfterWave;
                waitedAfterWave = false;
            }
        }
    }
}

void campaignLevelController::startWave(const char* name) {
    AllowedToSpawnEnemiesOrdinary = false;
    waitedBeforeWave = false;
    isSpawningWave = true;
    waveName_ = name;
}

void campaignLevelController::CheckForSpawningWave() {
    LevelInfo* l = level();
    if (!l) return;
    int N = levelOrganizer->currentAmountOfEnemiesOrdinary;
    if (!isSpawningWave && l->EnabledWave("First") && N == l->WaveStartsAt("First")) {
        l->EnemiesInCurrentWave(l->enemiesInFirstWave);
        startWave("First");
        cooldownBeforeWave = kWaveWarningDelay;
    }
    if (!isSpawningWave && l->EnabledWave("Middle") && N == l->WaveStartsAt("Middle")) {
        l->EnemiesInCurrentWave(l->enemiesInMiddleWave);
        startWave("Middle");
        cooldownBeforeWave = kWaveWarningDelay;
    }
    if (!isSpawningWave && l->EnabledWave("Last") && N == l->WaveStartsAt("Last")) {
        // No countdown of its own: right after an earlier wave it waits the
        // usual time, with no earlier wave its warning comes at once.
        l->EnemiesInCurrentWave(l->enemiesInLastWave);
        startWave("Last");
    }

    if (!levelended && !PlayerController::Lost && !l->EnabledWave("Last") && !isSpawningWave &&
        aliveEnemies() == 0) {
        Log::info("LEVEL ENDED!");
        levelended = true;
        endedAfter_ = static_cast<float>(engine().clock().time()) - startTime;
        if (SceneObject* rig = cameraFollow.get())
            if (auto* camera = rig->get<CameraFollow>()) camera->ifPlayerWon();
        PlayerController::Won = true;
    }
}

int campaignLevelController::aliveEnemies() const {
    int alive = 0;
    for (SceneObject* logic : scene().findAllWithTag("logic"))
        if (aliveLogic(*logic)) ++alive;
    return alive;
}

void campaignLevelController::onPhysicsStep() {
    allowedToSpawnOrdinary = AllowedToSpawnEnemiesOrdinary;
    if (LevelInfo* l = level()) EnemiesInCurrentWave = l->EnemiesInCurrentWave();
    secondsPassed = std::fmod(static_cast<float>(engine().clock().time()) - startTime, 60.f);
    CheckForSpawningWave();

    float step = engine().clock().deltaTime();
    if (!PlayerController::Won && !PlayerController::Lost && !levelended) {
        if (!waitedBeforeWave) cooldownBeforeWave -= step;
        if (!waitedAfterWave) cooldownAfterWave -= step;
    }
    if (cooldownBeforeWave <= 0 && !waitedBeforeWave) {
        cooldownBeforeWave = kWaveWarningDelay;
        if (!levelended) {
            AudioManager::play("Transition1");
            if (SceneObject* banner = textOfWaveIsComing.get()) {
                banner->setActive(true);
                if (auto* clips = banner->get<ClipPlayer>()) clips->play();
            }
        }
        waitedBeforeWave = true;
    }
    if (cooldownAfterWave <= 0 && !waitedAfterWave) {
        cooldownAfterWave = kRestAfterWave;
        AllowedToSpawnEnemiesOrdinary = true;
        waitedAfterWave = true;
    }
    updateProgressBar();
}

void campaignLevelController::updateProgressBar() {
    UiImage* bar = lengthOfLevel.get();
    if (!bar) return;
    if (levelended) {
        bar->fillAmount = 1;
        return;
    }
    LevelInfo* l = level();
    int N = levelOrganizer ? levelOrganizer->currentAmountOfEnemiesOrdinary : 0;
    int R = l ? l->requiredAmountOfEnemiesOrdinary : 0;
    bar->fillAmount = N == 0 || R == 0 ? 0.f : static_cast<float>(N) / static_cast<float>(R);
}

void campaignLevelController::CreateEnemy(int num) {
    if (num == -1) return;
    bool left = Random::range(0, 2) == 0;
    // The boss tank only ever rolls in from the left.
    if (num == LevelInfo::EnemyDirector) left = true;

    const std::string* name = num >= 0 && num < static_cast<int>(enemies.size())
                                  ? &enemies[static_cast<size_t>(num)]
                                  : nullptr;
    if (!name || name->empty() || !engine().templates().has(*name)) {
        std::string kind(LevelInfo::nameOf(num));
        Log::error("NO ENEMY TEMPLATE FOR " + (kind.empty() ? std::to_string(num) : kind));
        return;
    }
    SceneObject* point = (left ? leftPoint : rightPoint).get();
    Vec3 at = point ? point->transform().position() : transform().position();
    // From the right the enemy is turned half a turn about the vertical axis,
    // so its own forward axis points left, towards the schools.
    Vec3 euler = left ? Vec3{} : Vec3{0, 180, 0};
    SceneObject* enemy = engine().templates().spawn(*name, at, euler);
    if (!enemy) return;
    if (!left) enemy->name += "Right";
    ++spawnedByKind_[*name];

    LevelOrganizer* organizer = levelOrganizer.get();
    int band = organizer ? organizer->overallAmountOfEnemies * kDrawOrderBand : 0;
    for (SpriteRenderer* sprite : enemy->getAllInChildren<SpriteRenderer>(true))
        sprite->setOrderInLayer(sprite->orderInLayer() + band);
    if (organizer) ++organizer->overallAmountOfEnemies;
}

nlohmann::json campaignLevelController::stateJson() const {
    nlohmann::json c;
    const LevelOrganizer* organizer = levelOrganizer.get();
    const LevelInfo* l = level();
    c["level"] = keys::currentLevel.get();
    c["enemiesSpawned"] = organizer ? organizer->overallAmountOfEnemies : 0;
    c["spawnedByKind"] = spawnedByKind_;
    // Who is still standing, by name and place, for a run that does not end.
    nlohmann::json alive = nlohmann::json::array();
    for (SceneObject* logic : scene().findAllWithTag("logic"))
        if (aliveLogic(*logic)) {
            Vec3 p = logic->transform().position();
            alive.push_back({{"name", logic->parent() ? logic->parent()->name : logic->name},
                             {"x", p.x},
                             {"y", p.y}});
        }
    c["alive"] = alive;
    c["ordinarySpawned"] = organizer ? organizer->currentAmountOfEnemiesOrdinary : 0;
    c["ordinaryRequired"] = l ? l->requiredAmountOfEnemiesOrdinary : 0;
    c["enemiesAlive"] = aliveEnemies();
    // The kill counter of the progress store counts every kill of the battle.
    c["enemiesKilled"] = keys::enemiesKilled.get() - killedAtStart_;
    c["waveSpawning"] = waveName_;
    c["enemiesInCurrentWave"] = l ? l->EnemiesInCurrentWave() : 0;
    c["wavesToCome"] = nlohmann::json::array();
    if (l)
        for (const char* wave : {"First", "Middle", "Last"})
            if (l->EnabledWave(wave) && waveName_ != wave) c["wavesToCome"].push_back(wave);
    c["AllowedToSpawnEnemiesOrdinary"] = AllowedToSpawnEnemiesOrdinary;
    c["levelended"] = levelended;
    // Game seconds from the start of the level to its win.
    c["endedAfter"] = levelended ? nlohmann::json(endedAfter_) : nlohmann::json();
    return c;
}

}  // namespace pb
