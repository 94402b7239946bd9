#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The introduction of a campaign level's new enemy. Until the enemies are
// shown here it goes straight on to the battle.
class IntroController : public Component {
  public:
    void onStart() override;
};

}  // namespace pb
