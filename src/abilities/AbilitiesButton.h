#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// A menu button that opens a bus's abilities tab, or (named "...Close...")
// the tab's own button that closes it. While a tab is open the menu's
// carousels hold still and the buttons behind it are switched off. The shop
// version (named "...Shop...") sits on a bus page, whose name is the bus's
// number, and opens the tab on that bus.
class AbilitiesButton : public Component {
  public:
    ObjectRef AbilitiesTab;
    std::vector<ObjectRef> colliders;  // switched off while the tab is open
    static inline bool IsAllowedToScroll = true;
    bool IsShopVersion = false;

    void onStart() override;
    void onEnable() override;
    void onTouchReleasedAsButton() override;

    void SetButtonColliders(bool on);
    void SetButtonCollidersShop(bool on);
    Routine CloseTab();
    Routine CloseTabShop();

    static constexpr float kCloseSeconds = 0.3f;

  private:
    bool isClose() const;
    void open();
};

}  // namespace pb
