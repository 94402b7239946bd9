#pragma once

#include <array>
#include <string>
#include <vector>

#include "levels/LevelOrganizer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class DeathmatchLevelController;

// Spawns the enemies of a deathmatch run, one pattern at a time, for the
// controller beside it. Which kinds may come depends on how far the campaign
// has been unlocked; they are sorted into easy, medium and hard tiers, and each
// pattern draws from the tiers by the wave number. Later waves bring harder
// kinds, sooner, in groups and close to the schools.
class DeathmatchSpawner : public Component {
  public:
    using Kinds = LevelOrganizer::LevelInfo;
    enum class Tier { Easy, Medium, Hard };

    // The rules of the spawner, from the content's data.
    struct Rules {
        // A kind joins its tier once the campaign level that introduces it is
        // unlocked.
        struct KindRule {
            int kind = 0;
            Tier tier = Tier::Easy;
            int unlockedAt = 1;
        };
        std::vector<KindRule> kinds;
        // Wave n lasts waveLengths[n - 1]; the last entry holds for every later wave.
        std::vector<float> waveLengths;
        // One draw of a pattern: each tier with its weight.
        struct Pick {
            Tier tier = Tier::Easy;
            int weight = 1;
        };
        // A pattern's row for one wave; the last row holds for every later wave.
        struct Row {
            std::vector<Pick> picks;
            float delay = 0;
        };
        struct Pattern {
            std::string log;     // the line logged as the pattern starts
            bool close = false;  // at the close points, with the appear effect
            bool group = false;  // the same template again after each group gap
            int fromWave = 1;    // the wave of the first row
            std::vector<Row> rows;
        };
        std::vector<Pattern> patterns;
        // For each value of the pattern draw, the patterns it may start, in
        // order: the first that has begun by the current wave is played.
        std::vector<std::vector<int>> draws;
        // A group spawns once after its delay and once after each of these.
        std::vector<float> groupGaps;
        // Each enemy draws in front of every earlier one by this much.
        int drawOrderBand = 0;
    };

    // Scene data.
    std::array<std::string, Kinds::All> enemies;  // one template per kind
    std::string effectParticleOnAppear;
    ObjectRef leftPoint, rightPoint;
    Rules rules;

    int overallAmountOfEnemies = 0;
    float LengthOfLevelInSeconds = 0;
    int enemiesAllowed = 0;
    // The close spawn points: the spawner object's first and second child.
    ObjectRef leftMiddlePoint, rightMiddlePoint;
    // The templates of the kinds this run may bring. A hard draw while the
    // hard tier is empty takes a medium kind.
    std::vector<std::string> EasyEnemies, MediumEnemies, HardEnemies;

    void onCreate() override;
    void onStart() override;

    // Sets the wave length from the wave number.
    void CalculateLengthOfLevelInSeconds();
    // Starts one spawn pattern.
    void SpawnRandomly();
    // Spawns one enemy at one of the two positions, half the time each.
    void CreateEnemy(const std::string& go, Vec3 leftPos, Vec3 rightPos, bool effect);

    // The template of a kind: its entry in `enemies`, else the kind's name.
    std::string templateOf(int kind) const;

  private:
    Routine playPattern(int pattern, std::string go, float delay);
    const std::string& pickFrom(const std::vector<Rules::Pick>& picks) const;
    DeathmatchLevelController* controller() const;
};

}  // namespace pb
