#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "prefs/PrefKeys.h"

namespace pb {

class BusMenu;

// A button of the menu's settings window, told apart by name: the settings
// button opens the window; "Close" closes it; the sound, music and vibration
// buttons switch their setting; a hidden button grants coins after enough
// touches.
class SettingButtons : public Component {
  public:
    ObjectRef Settings;
    // The menu buttons behind the window, which take no touches while it is open.
    std::vector<ObjectRef> collidersToManage;
    Ref<BusMenu> busMenu;
    int SecretTimesClicked = 0;

    // The scale these buttons give themselves, in the units of the window's
    // button holder (see the menu layout), so they come out at their size.
    static constexpr float kButtonScale = 58.68001f;
    static constexpr int kSecretTouches = 7;
    static constexpr int kSecretCoins = 100000;

    void onEnable() override;
    void onTouchReleasedAsButton() override;

  private:
    void showSwitch(const char* label, const StringKey& key);
    void setColliders(bool on);
    Routine Close();
};

}  // namespace pb
