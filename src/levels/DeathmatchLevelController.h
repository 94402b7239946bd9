#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "enemies/AliveEnemyCount.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "state/PlayerController.h"

namespace pb {

class UiImage;
class DeathmatchSpawner;

// Runs the waves of a deathmatch run: a wave lasts its length of time, and
// surviving it clears it: the enemies still there are wiped out, missions,
// the record, achievements and experience are updated, and after a short
// pause with a little repair of the schools the next, harder wave begins. The
// run ends only when the battle is lost. The DeathmatchSpawner beside it
// spawns the enemies at the controller's rhythm.
class DeathmatchLevelController : public Component, public AliveEnemyCount {
  public:
    // The rules of the waves, from the content's data.
    struct Rules {
        float timerWrap = 0;  // the wave timer counts modulo this (0: no wrap)
        float firstTick = 0;  // the rhythm's first wait, at the start and after a wave
        float tickMin = 0, tickMax = 0;
        float pauseAfterWave = 0;
        float healAfterWave = 0;
        int experiencePerWave = 0;
        // Waves passed from which each achievement is asked for, highest first:
        // the first one reached is the one.
        struct Survival {
            std::string achievement;
            int fromWaves = 0;
        };
        std::vector<Survival> survival;
    };

    // Scene data.
    ObjectRef currentWaveText;        // "WAVE " and the wave number
    std::string currentWaveTextName;  // found by this name when the label is not set
    Ref<UiImage> lengthOfWave;        // the wave progress bar
    ObjectRef textOfNumberOfWave;     // the banner, played at each new wave
    std::string bloodOnDeathParticle;
    Rules rules;

    // Enemies spawned and not yet gone (EnemiesAlive, from AliveEnemyCount);
    // each death counts down.
    bool isSpawningWave = false;
    float cooldownAfterWave = 0;
    // The current wave has ended: the pause between waves.
    bool levelended = false;
    float secondsPassed = 0;
    ObjectRef cameraFollow;
    float startTime = 0;
    bool IsFirstEnemy = true;
    int timesUndamaged = 0;
    int timesPassed = 0;
    // This run has beaten the stored best ("maxWavesPassed"). The flag lives
    // with the shared battle state, where the battle's end reads it; this is
    // its name here.
    static inline bool& newRecordSet = PlayerController::newRecordSet;

    void onStart() override;
    void onPhysicsStep() override;

    // Whether spawning has to stop: the wave has ended or the battle is lost.
    bool spawningStopped() const;
    // What the --state summary shows of the run.
    nlohmann::json stateJson() const;

  private:
    Routine spawnRhythm();
    Routine pauseAfterWave();
    void clearWave();
    void wipeOutEnemies();
    void showWave();
    DeathmatchSpawner* spawner() const;

    float runStart_ = 0, survived_ = 0;
};

}  // namespace pb
