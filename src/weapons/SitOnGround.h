#pragma once

#include "platform/engine/Component.h"

namespace pb {

// Moves its object down (or up) onto the ground line under it before its
// first frame: a scorch mark lies in the grass even when the blast that made
// it went off a little above the ground.
class SitOnGround : public Component {
  public:
    float lift = 0;  // how far above the ground line's placement height

    void onStart() override;
};

}  // namespace pb
