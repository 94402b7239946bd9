#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "state/PauseFlags.h"

namespace pb {

// The battle's settings button and the buttons of its pause tab, told apart
// by name: "SettingsButton" freezes the game and opens the tab; "Continue"
// goes on; "Restart" plays the battle again; "Exit" leaves for the menu.
// Its two flags (GameIsFreezed, enabledToPressSettings, from PauseFlags) are
// read by every control that must ignore input while a tab holds the game.
class SettingsInGame : public Component, public PauseFlags {
  public:
    ObjectRef Tab;
    ObjectRef continueButton;
    // The battle's other buttons, which take no touches while the tab is open.
    std::vector<ObjectRef> colsToManage;
    ObjectRef fireButton;

    // The continue button's scale, in the units of the tab's button holder.
    static constexpr float kButtonScale = 58.68001f;

    // The battle's settings button starts the battle with both flags reset;
    // the tab's own buttons, made as the tab first opens, leave them alone.
    void onCreate() override {
        if (object().name != "SettingsButton") return;
        GameIsFreezed = false;
        enabledToPressSettings = true;
    }
    void onTouchReleasedAsButton() override;

  private:
    void setControls(bool on);
    Routine Restart();
    Routine Exit();
};

}  // namespace pb
