#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class ResultsScreen;

// The battle camera rig: follows the bus inside fixed bounds while the battle
// runs, and plays the end of a battle: the victory of a campaign level, the
// defeat and reload of a campaign level, and the end of a deathmatch run.
class CameraFollow : public Component {
  public:
    // Scene data.
    float y = -1;     // below this bus height the camera eases down to -1
    ObjectRef cam;    // the camera: its one-shot animation and the Player component
    ObjectRef Conf1;  // confetti, shown on a win
    ObjectRef LoseWindow;
    float secondsAfterDeath = 2;

    ObjectRef Target;
    bool beforeMenu = false;
    bool cameraPlayed = false;
    ObjectRef survivedRandomEnemy;
    // The defeat sequence has begun; a battle is lost once, however many
    // things fall (the bus and the centre school may both go).
    bool defeatStarted = false;

    // The sputnik lesson points the camera at its first sputnik for a moment.
    static inline bool activateCameraOnSputnik = false;
    static inline ObjectRef firstSputnik;

    static constexpr float kMinX = -10, kMaxX = 5;
    static constexpr float kLowY = -1, kMaxY = 8;
    static constexpr float kFollowSpeed = 10, kResultsSpeed = 5;

    void onStart() override;
    void onFrame() override;

    void ifPlayerWon();
    void ifPlayerLost();
    void ifPlayerLostDeathMatch();
    void Lose();

    void UpdatePosition();
    void CameraOnSputnik();
    void BeforeMenu();
    void AfterMenu();

  private:
    Routine WinningSounds();
    Routine ActionsAfterWinning(Ref<ResultsScreen> button);
    Routine ActionsAfterDeath();
    Routine ReloadLevel();
    Routine ActionsAfterLoosingDeathMatch();
    void moveTowards(Vec3 goal, float speed);
    void playAnimationOf(const ObjectRef& ref);
};

}  // namespace pb
