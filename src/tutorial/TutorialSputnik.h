#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The sputnik lesson of level 2 and the prompt of levels 2 and 3. The
// battle's controls ask it what it waits for and tell it what the player did;
// the lesson's own steps (its windows, camera and slow motion) come with the
// tutorial. One per battle scene: `instance` is the live one, and the flags
// are cleared whenever one is created or removed, so that no battle inherits
// another's.
class TutorialSputnik : public Component {
  public:
    static inline TutorialSputnik* instance = nullptr;

    static inline bool isReadyToPressSputnik = false;
    static inline bool isReadyToPressAbility = false;
    static inline bool isReadyToSetAbility = false;
    static inline bool isReadyToKill = false;
    static inline bool activateCameraOnSputnik = false;
    static inline bool readyToCountCoins = false;
    static inline int CoinsTaken = 0;
    ObjectRef firstSputnik;

    void onCreate() override;
    void onDestroy() override;

    // The sputnik button placed the lesson's sputnik; or the prompt's.
    void IfPressedSputnik();
    void IfPressedSputnik3();
    // The "0" ability button activated the lesson's ability.
    void IfPressedAbility();
    void AfterSettingAbility(Vec3 position);
    void AfterKilling();

    // The lesson or prompt of a live tutorial waits for these.
    static bool waitsForSputnik() { return instance && isReadyToPressSputnik; }
    static bool waitsForAbility() { return instance && isReadyToPressAbility; }

  private:
    static void clearFlags();
};

}  // namespace pb
