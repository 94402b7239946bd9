/*
 * Stops two music tracks, starts a clip on the tent if there is one, waits half a second, then
 * stores the film as played and loads the intro scene.
 */
#include "tutorial/FilmController.h"

#include "platform/engine/Engine.h"
#include "platform/render/ClipPlayer.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"

namespace pb {

Routine FilmController::Film() {
    if (AudioManager* a = AudioManager::instance) {
        a->Stop("BackGroundHalloween");
        a->Stop("MainTheme");
    }
    if (SceneObject* tent = object().scene().findWithTag("tent"))
        if (auto* clips = tent->get<ClipPlayer>()) clips->play("darkerTest");
    co_await wait(0.5f);
    keys::FilmPlayed.set(1);
    // Stored before leaving, since the battle set-up reads the mode.
    GameMode::setCampaign();
    engine().scenes().load("Intro");
}

}  // namespace pb
