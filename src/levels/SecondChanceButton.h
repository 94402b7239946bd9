#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Collider;

// The two buttons of the second-chance panel (refuse, and watch the advert),
// the first child of the object tagged "Secondchance". While the panel is
// open the battle's controls are taken away; a repaired school or a revived
// bus gives them back.
class SecondChanceButton : public Component {
  public:
    std::vector<Ref<Collider>> colsToManage;  // switched off while the panel is open
    // The player chose to watch the advert.
    static inline bool agreedToWatchAd = false;

    // false takes the controls away, true gives them back. For now these are
    // the panel's own colliders; the bus's controls join with the panel.
    void ManageCols(bool param);
};

}  // namespace pb
