#include "levels/LevelOrganizer.h"

#include <algorithm>
#include <array>
#include <string>

#include "levels/LevelTable.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/RectTransform.h"
#include "prefs/PrefKeys.h"

namespace pb {
namespace {

constexpr std::array<std::string_view, LevelOrganizer::LevelInfo::All> kKindNames = {
    "EnemyStandart",   "SchoolBoy",   "EnemyBig",     "EnemyHimichka", "EnemyKarlson",
    "EnemyInformatik", "EnemyFizik",  "EnemyKachok",  "SchoolBoyFat",  "EnemyVeteran",
    "EnemyKrasotka",   "EnemyFizruk", "EnemyDirector"};

// The first ordinary enemy always comes after this fixed wait, whatever the level.
constexpr float kFirstOrdinaryWait = 3.f;
// Random slack added on top of every later wait.
constexpr float kOrdinarySlack = 3.f;
// The first wave comes at this fraction of the ordinary enemies (R / 3.5),
// the middle one at 60 %; the last when all of them have come.
constexpr float kFirstWaveDivisor = 3.5f;
constexpr float kMiddleWaveShare = 0.6f;

}  // namespace

std::string_view LevelOrganizer::LevelInfo::nameOf(int kind) {
    if (kind < 0 || kind >= All) return {};
    return kKindNames[static_cast<size_t>(kind)];
}

int LevelOrganizer::LevelInfo::kindNamed(std::string_view name) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<int>(i);
    return -1;
}

bool LevelOrganizer::LevelInfo::EnabledWave(std::string_view nameOfWave) const {
    if (nameOfWave == "First") return enemiesInFirstWave > 0;
    if (nameOfWave == "Middle") return enemiesInMiddleWave > 0;
    if (nameOfWave == "Last") return enemiesInLastWave > 0;
    Log::error("Incorrect Name Of Wave");
    return false;
}

int LevelOrganizer::LevelInfo::WaveStartsAt(std::string_view nameOfWave) const {
    auto R = static_cast<float>(requiredAmountOfEnemiesOrdinary);
    if (nameOfWave == "First") return static_cast<int>(R / kFirstWaveDivisor);
    if (nameOfWave == "Middle") return static_cast<int>(R * kMiddleWaveShare);
    if (nameOfWave == "Last") return requiredAmountOfEnemiesOrdinary;
    return -1;
}

void LevelOrganizer::LevelInfo::EnemiesInCurrentWave(int value) {
    // The running wave is the one whose size still equals the current count;
    // the "not 0" test keeps an overshoot (two enemies spawned for the last
    // one) from touching a wave that is already done or absent.
    if (enemiesInFirstWave == enemiesInCurrentWave && enemiesInFirstWave != 0)
        enemiesInFirstWave = value;
    else if (enemiesInMiddleWave == enemiesInCurrentWave && enemiesInMiddleWave != 0)
        enemiesInMiddleWave = value;
    else if (enemiesInLastWave == enemiesInCurrentWave && enemiesInLastWave != 0)
        enemiesInLastWave = value;
    enemiesInCurrentWave = value;
}

int LevelOrganizer::LevelInfo::GetEnemy() {
    std::stable_sort(
        enemies.begin(), enemies.end(),
        [](const EnemyInGameInfo& a, const EnemyInGameInfo& b) { return a.chance < b.chance; });
    int sum = 0;
    for (const EnemyInGameInfo& e : enemies)
        sum += e.chance;
    if (sum != 100)
        Log::error("SUM OF CHANCES IS MORE OR LESS THAN 100!  LEVEL: " +
                   std::to_string(keys::currentLevel.get()));

    int r = Random::range(0, 100);
    int total = 0;
    for (const EnemyInGameInfo& e : enemies) {
        if (total <= r && r < total + e.chance) return e.enemy;
        total += e.chance;
    }
    return -1;
}

float LevelOrganizer::LevelInfo::GetSecondsToSpawnOrdinary() {
    if (!firstEnemyPassed) {
        firstEnemyPassed = true;
        // A level without ordinary enemies has no interval to shrink; the
        // table loader refuses one, this only keeps a hand-made record sane.
        differenceToAdd = requiredAmountOfEnemiesOrdinary > 0
                              ? (startSecondsToSpawnOrdinary - lastSecondsToSpawnOrdinary) /
                                    static_cast<float>(requiredAmountOfEnemiesOrdinary)
                              : 0.f;
        return kFirstOrdinaryWait;
    }
    startSecondsToSpawnOrdinary -= differenceToAdd;
    return Random::range(startSecondsToSpawnOrdinary, startSecondsToSpawnOrdinary + kOrdinarySlack);
}

void LevelOrganizer::onCreate() {
    currentAmountOfEnemiesOrdinary = 0;
    overallAmountOfEnemies = 0;
    if (levels.empty()) {
        levels = LevelTable::cached(tableFile).levels;
        fromTable_ = true;
    }

    const LevelInfo* level = CurrentLevel();
    if (!level) {
        Log::error("NO LEVEL DATA FOR LEVEL: " + std::to_string(keys::currentLevel.get()));
        return;
    }
    const std::pair<const char*, ObjectRef*> flags[] = {{"Last", &flagManager.Last},
                                                        {"Middle", &flagManager.Middle},
                                                        {"First", &flagManager.First}};
    for (const auto& [wave, flag] : flags) {
        SceneObject* marker = flag->get();
        if (!marker || !level->EnabledWave(wave)) continue;
        marker->setActive(true);
        // The bar fills by the ordinary enemies that have come, so the wave
        // starts where the fill reaches its count.
        if (auto* place = marker->get<RectTransform>();
            place && level->requiredAmountOfEnemiesOrdinary > 0) {
            float at = static_cast<float>(level->WaveStartsAt(wave)) /
                       static_cast<float>(level->requiredAmountOfEnemiesOrdinary);
            place->setAnchor({at, place->anchorMin().y});
            place->setAnchoredPosition({0, place->anchoredPosition().y});
        }
    }
}

LevelOrganizer::LevelInfo* LevelOrganizer::CurrentLevel() {
    int index = keys::currentLevel.get() - 1;
    if (index < 0 || index >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(index)];
}

std::string LevelOrganizer::whyNotPlayable(int level) const {
    if (levels.empty() || fromTable_) return LevelTable::cached(tableFile).rejection(level);
    if (level < 1 || level > static_cast<int>(levels.size()))
        return "the scene has no record for level " + std::to_string(level);
    return {};
}

const LevelOrganizer::LevelInfo* LevelOrganizer::CurrentLevel() const {
    return const_cast<LevelOrganizer*>(this)->CurrentLevel();
}

}  // namespace pb
