/*
 * Polls the shared battle flags and, once the battle is won and not lost, plays the way to the
 * results: cheering, stars, the camera's moment, confetti and the final menu. started_ lets the
 * routine start only once, since Won stays set over later frames.
 */
#include "levels/RushResults.h"

#include "levels/ContinueButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ClipPlayer.h"
#include "services/AudioManager.h"
#include "state/CameraFollow.h"
#include "state/PauseFlags.h"
#include "state/PlayerController.h"

namespace pb {

void RushResults::onFrame() {
    if (started_ || !PlayerController::Won || PlayerController::Lost) return;
    started_ = true;
    startRoutine(showResults());
}

Routine RushResults::showResults() {
    AudioManager::play("Cheering");
    PauseFlags::enabledToPressSettings = false;
    Log::info("RUSH WON!");
    PlayerController::SetStars();
    SceneObject* holder = scene().findWithTag("ContinueButton");
    Ref<ContinueButton> button = holder ? holder->get<ContinueButton>() : nullptr;
    if (ContinueButton* b = button.get()) {
        b->isPassedLevel = false;
        b->moveUI = true;
    }
    SceneObject* rig = scene().findWithTag("cameraFollow");
    Ref<CameraFollow> camera = rig ? rig->get<CameraFollow>() : nullptr;
    if (CameraFollow* c = camera.get()) c->beforeMenu = true;
    float delay = secondsBeforeResults;
    co_await wait(delay);
    // Asked for again after the wait, not kept as a plain pointer across it, so the null check
    // holds for the moment of use.
    if (CameraFollow* c = camera.get()) {
        if (SceneObject* confetti = c->Conf1.get())
            if (auto* clips = confetti->get<ClipPlayer>()) clips->play();
        c->beforeMenu = false;
    }
    if (ContinueButton* b = button.get()) b->SetFinalMenu();
}

}  // namespace pb
