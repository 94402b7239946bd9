#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The button of a bus page that opens its upgrade page. The flag tells the
// other shop buttons and the back button that the upgrade page is open.
class UpgradeButton : public Component {
  public:
    static inline bool currentPageIsUpgrade = false;
    // The bus whose pages are open (the abilities tab shows its abilities).
    static inline int currentBusIndex = 0;
    // A button at its top level cannot be pressed, and stays off.
    bool isClickable = true;

    void onStart() override { currentPageIsUpgrade = false; }
};

}  // namespace pb
