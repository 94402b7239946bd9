#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The play button of the level map: into the battle of the current level.
class goToScene : public Component {
  public:
    void onTouchReleasedAsButton() override;

  private:
    Routine Go();
};

}  // namespace pb
