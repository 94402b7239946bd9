/*
 * Plays the darkening clip on the tent, waits half a second and loads the battle scene; a missing
 * tent is logged but does not stop the load.
 */
#include "menus/goToScene.h"

#include "menus/MenuSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "state/PlayerController.h"

namespace pb {

void goToScene::onTouchReleasedAsButton() {
    startRoutine(Go());
}

Routine goToScene::Go() {
    if (SceneObject* tent = menu::tagged("tent"))
        menu::playClip(tent, "darkerTest");
    else
        Log::error("cant find");
    co_await wait(0.5f);
    engine().scenes().load("Scene");
    PlayerController::SetFullHpSchool();
}

}  // namespace pb
