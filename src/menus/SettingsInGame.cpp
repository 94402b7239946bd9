/*
 * Pauses and resumes the battle, or leaves it, according to the name of the button touched.
 * Opening sets the shared freeze flag, takes the controls away, stops the clock and shows the tab;
 * Continue reverses these steps. Restart and Exit release the clock and hand over to a routine
 * that fades before loading a scene.
 */
#include "menus/SettingsInGame.h"

#include "bus/Player.h"
#include "menus/MenuSupport.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "state/PlayerController.h"

namespace pb {

void SettingsInGame::setControls(bool on) {
    for (const ObjectRef& r : colsToManage)
        if (SceneObject* o = r.get())
            if (auto* b = o->get<Button>()) b->setInteractable(on);
    // The fire button is hidden rather than made unresponsive, and the joystick is reached through
    // the Player on the main camera.
    if (SceneObject* fire = fireButton.get()) fire->setActive(on);
    if (SceneObject* cam = object().scene().findWithTag("MainCamera"))
        if (auto* player = cam->get<Player>()) player->Enablejoystick(on);
}

void SettingsInGame::onTouchReleasedAsButton() {
    // The flag holds back the tab's buttons too, not just the one that opens it.
    if (!enabledToPressSettings) return;
    const std::string& name = object().name;
    Clock& clock = engine().clock();
    if (name == "SettingsButton") {
        GameIsFreezed = true;
        setControls(false);
        if (SceneObject* c = continueButton.get()) {
            if (auto* image = c->get<UiImage>()) image->color = Color::white();
            if (auto* rt = c->get<RectTransform>()) rt->setLocalScale(kButtonScale);
        }
        clock.freeze();
        if (SceneObject* tab = Tab.get()) {
            tab->setActive(true);
            menu::fireTrigger(tab, "OPEN");
        }
    } else if (name == "Continue") {
        GameIsFreezed = false;
        clock.unfreeze();
        setControls(true);
        if (SceneObject* tab = Tab.get()) tab->setActive(false);
    } else if (name == "Restart") {
        // The clock is released first, so the fade and its wait begin on a running clock. The
        // controls are not given back, since the battle is about to be replaced.
        clock.unfreeze();
        startRoutine(Restart());
    } else if (name == "Exit") {
        clock.unfreeze();
        startRoutine(Exit());
    }
}

Routine SettingsInGame::Restart() {
    menu::fireTrigger(menu::tagged("tent"), "DARK");
    co_await wait(0.5f);
    engine().scenes().load("Scene");
    // GameIsFreezed stays set through the fade, so controls that check it keep ignoring input
    // until the load is requested.
    GameIsFreezed = false;
    PlayerController::SetFullHpSchool();
}

Routine SettingsInGame::Exit() {
    menu::fireTrigger(menu::tagged("tent"), "DARK");
    co_await wait(0.5f);
    GameIsFreezed = false;
    engine().scenes().load("Menu");
}

}  // namespace pb
