#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The close button of the chest window: the window shrinks away ("win2"),
// and the shop's buttons take touches again.
class CloseChestWindow : public Component {
  public:
    ObjectRef window;  // the window (tag "ChestOpeningWindow"); its first child is shut

    static constexpr float kButtonScale = 58.68001f;

    void onEnable() override;
    void onTouchReleasedAsButton() override;
    static void SetButtonCollidersShop(bool enable);

  private:
    Routine IClose();
    bool closing_ = false;
};

}  // namespace pb
