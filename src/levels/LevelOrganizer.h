#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "state/IPlayableLevels.h"

namespace pb {

// The campaign's level table as the battle scene sees it. It sits on the
// campaign controllers' holder (tag "rushController") and answers the campaign
// controller's questions about the current level: which wave is still to come,
// which enemy kind to spawn next and how long to wait before the next ordinary
// enemy. The results screen reads the chest flag from here too.
//
// The records are copied from the shared level table when the component is
// created, so the run-time counters of one battle never leak into the next.
class LevelOrganizer : public Component, public IPlayableLevels {
  public:
    struct EnemyInGameInfo;

    // Markers on the level progress bar, inactive until the level has the
    // wave. Each is a UI element under the bar; it is moved along the bar to
    // where its wave starts.
    struct Flags {
        ObjectRef First;
        ObjectRef Middle;
        ObjectRef Last;
    };

    // One campaign level: the table's values plus the counters of the battle.
    struct LevelInfo {
        // The value is also the index into the campaign controller's enemy
        // templates, and the order in which the campaign introduces the kinds.
        enum EnemiesToPlay : int {
            EnemyStandart = 0,
            SchoolBoy = 1,
            EnemyBig = 2,
            EnemyHimichka = 3,
            EnemyKarlson = 4,
            EnemyInformatik = 5,
            EnemyFizik = 6,
            EnemyKachok = 7,
            SchoolBoyFat = 8,
            EnemyVeteran = 9,
            EnemyKrasotka = 10,
            EnemyFizruk = 11,
            EnemyDirector = 12,
            All = 13,
        };

        int coinReward = 0;  // carried by the table; no reward logic reads it
        bool chestRewardAvailable = false;
        // 0: the level has no such wave.
        int enemiesInFirstWave = 0;
        int enemiesInMiddleWave = 0;
        int enemiesInLastWave = 0;
        int enemiesInCurrentWave = 0;
        // The last wave starts once this many ordinary enemies have been spawned.
        int requiredAmountOfEnemiesOrdinary = 0;
        std::vector<EnemyInGameInfo> enemies;
        float startSecondsToSpawnOrdinary = 0;
        float lastSecondsToSpawnOrdinary = 0;
        bool firstEnemyPassed = false;
        float differenceToAdd = 0;

        // "First", "Middle" or "Last": whether that wave still has enemies to
        // spawn. Any other name is a caller's mistake and gives false.
        bool EnabledWave(std::string_view nameOfWave) const;
        // How many ordinary enemies have come when that wave starts: R / 3.5
        // and R x 0.6 (truncated) for the first and middle waves, R for the
        // last, with R the level's ordinary enemies; -1 for any other name.
        int WaveStartsAt(std::string_view nameOfWave) const;

        // The running wave's remaining count. Setting it also counts down the
        // wave it belongs to, so a fully spawned wave reads as no longer enabled.
        int EnemiesInCurrentWave() const { return enemiesInCurrentWave; }
        void EnemiesInCurrentWave(int value);

        // The kind to spawn next, drawn by the chances, or -1 when the draw
        // falls outside them (chances below 100). A table whose chances miss
        // 100 is reported on every draw, naming the level being played.
        int GetEnemy();

        // The wait before the next ordinary enemy, in seconds: 3 before the
        // first, then a base that falls evenly from the start to the last
        // interval, plus up to 3 seconds of slack.
        float GetSecondsToSpawnOrdinary();

        // "EnemyStandart" ... "EnemyDirector" (the table's column names and the
        // names used in log lines); empty for anything else.
        static std::string_view nameOf(int kind);
        // The kind of that name, or -1.
        static int kindNamed(std::string_view name);
    };

    struct EnemyInGameInfo {
        LevelInfo::EnemiesToPlay enemy = LevelInfo::EnemyStandart;
        int chance = 0;  // percent
    };

    // Level n is entry n - 1. Left empty by the scene, it is filled from the
    // table file when the component is created.
    std::vector<LevelInfo> levels;
    int currentAmountOfEnemiesOrdinary = 0;  // ordinary enemies spawned this battle
    int overallAmountOfEnemies = 0;          // every enemy spawned this battle
    Flags flagManager;
    // The level table, relative to the assets folder (an absolute path also
    // works, which tests use for broken tables).
    std::string tableFile = "data/levels.csv";

    void onCreate() override;

    // The record of "currentLevel", or nullptr when the table has none for it.
    LevelInfo* CurrentLevel();
    const LevelInfo* CurrentLevel() const;

    // Why level n cannot be played, empty when it can (the table's error, or
    // no record for it). Answers before the component is created too, so the
    // battle set-up can ask before it starts anything.
    std::string whyNotPlayable(int level) const override;

  private:
    bool fromTable_ = false;  // the records came from the table file
};

}  // namespace pb
