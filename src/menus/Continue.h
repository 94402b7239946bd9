#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The menu's back and exit buttons, told apart by name: "ExitButton" steps
// back from the upgrade page or the level selection, or else returns to the
// menu; "SettingsButton" opens the settings window; "ExitButtonGame" leaves
// a battle for the menu.
class Continue : public Component {
  public:
    // The settings window, when it is not active (and so not found by tag).
    ObjectRef menuSettings;

    void onTouchReleasedAsButton() override;

  private:
    void leaveUpgradePage();
    void leaveLevelSelection();
    Routine ToMenu(bool dark);
};

}  // namespace pb
