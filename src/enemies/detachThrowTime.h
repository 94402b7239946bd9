#pragma once

#include "platform/engine/Component.h"

namespace pb {

// Lets the part held by the hinge on this object fall off some seconds after
// it appears.
class detachThrowTime : public Component {
  public:
    float time = 0;  // drawn before the first frame

    void onStart() override;
    Routine Detach();

    static constexpr float kMinSeconds = 7, kMaxSeconds = 12;
};

}  // namespace pb
