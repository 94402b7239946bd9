#pragma once

#include "platform/engine/Component.h"

namespace pb {

// A tile of the campaign level map ("SceneLevel"), named by its level: shows
// the number and the stars the star panel recorded; touched, it makes its
// level the current one and opens the map again on it.
class miniLevel : public Component {
  public:
    void onStart() override;
    void onTouchReleasedAsButton() override;

  private:
    Routine Choose();
};

}  // namespace pb
