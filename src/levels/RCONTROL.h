#pragma once

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// A timed spawner that needs nothing else: from its start it sends one enemy
// of the four basic kinds every few seconds, from either edge, until its time
// limit runs out; then every enemy on the field explodes, the wave number goes
// up and the battle counts as won. It shares only the battle flags and the
// wave number with the rest of the battle, and plays no victory of its own.
class RCONTROL : public Component {
  public:
    // This spawner's own kinds, in the order of its templates.
    enum EnemiesToPlay : int {
        EnemyStandart = 0,
        EnemyBig = 1,
        SchoolBoy = 2,
        SchoolBoyFat = 3,
        All = 4,
    };
    static constexpr int kSpecial = 4;  // the index of the special template

    // Where and how often it spawns, from the content's data.
    struct Rules {
        float firstWait = 0;                    // before the first enemy
        float gapMin = 0, gapMax = 0;           // between later ones
        float timerWrap = 0;                    // the timer counts modulo this (0: no wrap)
        int specialAfter = 0;                   // basic enemies in a row before a special one
        float leftX = 0, rightX = 0;            // where the spawn points go
        std::array<float, kSpecial> heights{};  // their height, by basic kind
        int drawOrderBand = 0;                  // each enemy draws in front of the earlier ones
    };

    // Scene data.
    EnemiesToPlay enemiesToPlay = All;
    std::array<std::string, 5> enemies;  // kinds 0 to 3, and the special one
    ObjectRef leftPoint, rightPoint;
    std::string DeathOfEnemy_particle;
    std::string DeathOfTank_particle;  // kept with the scene data; nothing spawns it
    ObjectRef textOfWaveCount;
    float lengthOfLevelInSeconds = 0;
    Rules rules;

    int enemyCount = 0;
    int tankCount = 0;
    int wavetoShow = 0;
    static inline bool ALLOWED = true;
    float startTime = 0, T = 0;
    bool levelended = false;
    bool missioncompletedAntiBug = false, missioncompletedAntiBug1 = false,
         missioncompletedAntiBug2 = false;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    // Spawns one enemy of kind k (0 to 3 basic, 4 the special one).
    void Spawn(int k);
    // What the --state summary shows.
    nlohmann::json stateJson() const;

  private:
    Routine spawnRoutine();
    int explodedAtLimit_ = 0;
};

}  // namespace pb
