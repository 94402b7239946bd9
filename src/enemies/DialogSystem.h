#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The speech bubble of an enemy, on its logic object. A bubble never outlives
// its enemy: the death and the component's end both take it away.
class DialogSystem : public Component {
  public:
    ObjectRef DialogWindow;  // the bubble now shown

    void onDestroy() override { DestroyDialogWindow(); }
    // Removes the bubble, if one is shown.
    void DestroyDialogWindow();
};

}  // namespace pb
