/*
 * Keeps one live lesson and the shared flags for the steps it waits on. Each callback clears the
 * flag of the action it reports.
 */
#include "tutorial/TutorialSputnik.h"

#include "platform/engine/Engine.h"

namespace pb {

void TutorialSputnik::clearFlags() {
    isReadyToPressSputnik = isReadyToPressAbility = isReadyToSetAbility = isReadyToKill = false;
    activateCameraOnSputnik = readyToCountCoins = false;
    CoinsTaken = 0;
}

void TutorialSputnik::onCreate() {
    // A second lesson removes itself before touching the flags. Because it never became the
    // instance, its onDestroy leaves the live lesson's state alone too.
    if (instance && instance != this) {
        scene().destroy(&object());
        return;
    }
    instance = this;
    running = this;
    clearFlags();
}

void TutorialSputnik::onDestroy() {
    if (instance != this) return;
    instance = nullptr;
    running = nullptr;
    clearFlags();
}

void TutorialSputnik::IfPressedSputnik() {
    isReadyToPressSputnik = false;
    // With no tagged sputnik in the scene, firstSputnik keeps its earlier value.
    if (SceneObject* s = scene().findWithTag("sputnik")) firstSputnik = s;
}

void TutorialSputnik::IfPressedSputnik3() {
    isReadyToPressSputnik = false;
}

void TutorialSputnik::IfPressedAbility() {
    isReadyToPressAbility = false;
}

void TutorialSputnik::AfterSettingAbility(Vec3) {
    isReadyToSetAbility = false;
}

void TutorialSputnik::AfterKilling() {
    isReadyToKill = false;
}

}  // namespace pb
