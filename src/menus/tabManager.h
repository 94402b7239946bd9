#pragma once

#include "enemies/IOffScreenTab.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The off-screen indicator of an enemy: a tab at the screen edge while the
// enemy is still beyond it. A dead or wiped-out enemy takes its tab away.
class tabManager : public Component, public IOffScreenTab {
  public:
    ObjectRef tab;  // the tab shown for this object

    // Stops tracking and removes the tab.
    void deleteTab() override;
};

}  // namespace pb
