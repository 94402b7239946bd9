#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The battle's label of what is played: "WAVE 1" in deathmatch, else the
// campaign level.
class ShowLevelCampaign : public Component {
  public:
    void onStart() override;
};

}  // namespace pb
