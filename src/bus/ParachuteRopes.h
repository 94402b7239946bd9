#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// Keeps the rope sprites stretched from the canopy's rim to where they are
// tied on the bus while the bus swings under the canopy on its joint. A rope
// sprite is one unit long and hangs down from its pivot at the top.
class ParachuteRopes : public Component {
  public:
    struct Rope {
        ObjectRef rope;
        Vec2 onCanopy;  // the top end, in the canopy's local units
        Vec2 onBus;     // the bottom end, in the bus's local units
    };
    std::vector<Rope> ropes;
    ObjectRef canopy;
    ObjectRef bus;

    void onFrame() override;
};

}  // namespace pb
