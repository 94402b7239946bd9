#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/LevelOrganizer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class UiImage;

// Plays one campaign level from its first enemy to the win. Ordinary enemies
// trickle in from both edges at shrinking intervals; at the level's progress
// marks the trickle pauses, a warning plays and a wave arrives in ones and
// twos; after the last wave the level is won as soon as nothing is left alive.
// Losing is decided by the bus and the schools; the loss flag only stops the
// spawning here. Sits beside the LevelOrganizer on the "rushController" holder.
class campaignLevelController : public Component {
  public:
    using LevelInfo = LevelOrganizer::LevelInfo;

    // Scene data.
    Ref<LevelOrganizer> levelOrganizer;  // left unset: the one on this object
    // One enemy template per EnemiesToPlay value; an empty or unknown name
    // spawns nothing for its draws.
    std::vector<std::string> enemies;
    Ref<UiImage> lengthOfLevel;     // the level progress bar
    std::string lengthOfLevelName;  // found by this name when the bar is not set
    ObjectRef leftPoint, rightPoint;
    ObjectRef textOfWaveIsComing;  // the wave-is-coming banner
    // Where the block of schools begins on each side: an enemy between the two
    // is at the schools. Read by whoever needs to tell how close enemies are.
    float schoolsLeftEdge = -9.4f;
    float schoolsRightEdge = 4.6f;

    ObjectRef cameraFollow;
    bool isSpawningWave = false;
    static inline bool AllowedToSpawnEnemiesOrdinary = true;
    bool allowedToSpawnOrdinary = true;
    bool levelended = false;
    float cooldownBeforeWave = 0;
    float cooldownAfterWave = 0;
    bool waitedBeforeWave = true;
    bool waitedAfterWave = true;
    int EnemiesInCurrentWave = 0;
    bool firstEnemy = true;
    float startTime = 0;
    float secondsPassed = 0;

    // A wave runs this long from its start to its warning; and the trickle
    // rests this long after a wave before it resumes.
    static constexpr float kWaveWarningDelay = 6;
    static constexpr float kRestAfterWave = 5;

    void onStart() override;
    void onPhysicsStep() override;

    // Spawns one enemy of kind `num` (-1: none) at one of the two edges.
    void CreateEnemy(int num);
    void CheckForSpawningWave();

    // Enemies whose logic object is alive, as the win test counts them.
    int aliveEnemies() const;
    // The wave being spawned ("First", "Middle", "Last"), or empty.
    const std::string& waveBeingSpawned() const { return waveName_; }
    // What the --state summary shows of the level run.
    nlohmann::json stateJson() const;

  private:
    Routine SpawnEnemiesOrdinary();
    Routine SpawnWave();
    void spawnWaveEnemy();
    void startWave(const char* name);
    void updateProgressBar();
    LevelInfo* level() const;

    std::string waveName_;
    int killedAtStart_ = 0;
    std::map<std::string, int> spawnedByKind_;  // for the state summary
    float endedAfter_ = 0;
};

}  // namespace pb
