#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The touch area of the menu's demo bus: a tap fires the bus's demo shot
// and its showcase.
class BoxCheck : public Component {
  public:
    ObjectRef BUS;  // the demo bus (with BusMenu)

    void onTouchReleasedAsButton() override;
};

}  // namespace pb
