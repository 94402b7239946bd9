#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The button of a bus page that opens its upgrade page. The flag tells the
// other shop buttons and the back button that the upgrade page is open.
class UpgradeButton : public Component {
  public:
    static inline bool currentPageIsUpgrade = false;

    void onStart() override { currentPageIsUpgrade = false; }
};

}  // namespace pb
