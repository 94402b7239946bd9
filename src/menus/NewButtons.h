#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The same touch feedback as Buttons for buttons that carry an animator:
// the triggers "DOWN" and "UP" instead of clips. Shares the Buttons statics.
class NewButtons : public Component {
  public:
    void onStart() override;
    void onPointerDown(const Pointer& p) override;
    void onPointerUp(const Pointer& p) override;
    void onTouchReleasedAsButton() override;
};

}  // namespace pb
