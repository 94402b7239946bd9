#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// Prepares the battle scene when it is created, and owns the battle state that
// the whole battle shares: the schools' health, the deathmatch wave, the end
// flags and the second-chance flag. The statics live for the whole run.
class PlayerController : public Component {
  public:
    struct BackGround {
        ObjectRef backGround;
        ObjectRef terrain;
    };

    // Scene data.
    ObjectRef player;  // the bus is spawned under it
    ObjectRef TutorialWindow, tutor1, tutor2;
    ObjectRef tabItems;
    ObjectRef itemSputnik, countOfSputnik;
    ObjectRef missionsButton;
    ObjectRef DMController;
    ObjectRef RUSHController;
    std::array<BackGround, 3> backgrounds;  // city, countryside, deathmatch

    // Shared battle state.
    static inline bool isMissionAnimationPlaying = false;
    static inline bool Lost = false;
    static inline bool Won = false;
    static inline float leftHP = 1, centerHP = 1, rightHP = 1;
    static inline int Wave = 1;
    static inline bool HealedByWatchingAd = false;
    // This deathmatch run has beaten the stored best ("maxWavesPassed"); the
    // deathmatch controller sets it, the battle's end and the results read it.
    static inline bool newRecordSet = false;

    static void SetFullHpSchool();
    static void IncreaseIfNeededHpSchool(float amount);
    // Records the stars of the current campaign level from the schools' health.
    static void SetStars();

    void onCreate() override;
    void SetBackGround();
    void PlayTutorial();

    // On the first level the items tab is lifted this many world units away.
    static constexpr float kTabItemsLift = 100;
    // The battle canvas shows the camera's 10 units of height on 1080 units.
    static constexpr float kCanvasUnitsPerWorldUnit = 108;

    // The bus template placed by the set-up (for --state).
    static inline int placedBusIndex = -1;

  private:
    // Makes the stored mode, bus and level ones the battle can be played
    // with, one error line for each that was not.
    static void checkStoredChoices();
    // A campaign level whose row the level table rejected is not played.
    bool levelCanBePlayed() const;
    void showBackground(int index);
    void placeBus();
};

}  // namespace pb
