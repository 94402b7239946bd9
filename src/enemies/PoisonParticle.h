#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The poison cloud left by a flask: it hangs on what the flask hit for as
// long as that stays in the scene and active.
class PoisonParticle : public Component {
  public:
    ObjectRef ObjectToAttach;

    void onFrame() override;
};

}  // namespace pb
