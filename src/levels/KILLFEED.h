#pragma once

#include "platform/engine/Component.h"

namespace pb {

// A counter on a text: "KillFeed" shows KILAST, any other object BULLLAST.
class KILLFEED : public Component {
  public:
    static inline int KILAST = 0;
    static inline int BULLLAST = 0;

    void onFrame() override;
};

}  // namespace pb
