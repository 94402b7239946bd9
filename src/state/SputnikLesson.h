#pragma once

#include "platform/engine/Math.h"

namespace pb {

// The sputnik lesson of level 2 (and the prompt of levels 2 and 3) as the
// battle sees it. The lesson itself (tutorial/TutorialSputnik) sits above
// everything it teaches; the controls and kills that move it on ask what it
// waits for and tell it what the player did through this. TutorialSputnik
// owns the flags and names them as its own; they are cleared whenever a
// lesson is created or removed.
class SputnikLesson {
  public:
    virtual ~SputnikLesson() = default;

    // The lesson of this battle, or nullptr when none runs.
    static inline SputnikLesson* running = nullptr;

    static inline bool isReadyToPressSputnik = false;
    static inline bool isReadyToPressAbility = false;
    static inline bool isReadyToSetAbility = false;
    static inline bool isReadyToKill = false;
    static inline bool activateCameraOnSputnik = false;
    static inline bool readyToCountCoins = false;
    static inline int CoinsTaken = 0;

    // The sputnik button placed the lesson's sputnik; or the prompt's.
    virtual void IfPressedSputnik() = 0;
    virtual void IfPressedSputnik3() = 0;
    // The "0" ability button activated the lesson's ability.
    virtual void IfPressedAbility() = 0;
    virtual void AfterSettingAbility(Vec3 position) = 0;
    // The kill the lesson waited for.
    virtual void AfterKilling() = 0;

    // The lesson or prompt of a live tutorial waits for these.
    static bool waitsForSputnik() { return running && isReadyToPressSputnik; }
    static bool waitsForAbility() { return running && isReadyToPressAbility; }
};

}  // namespace pb
