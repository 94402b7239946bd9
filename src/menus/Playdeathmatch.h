#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Text;

// The deathmatch panel's button: open once the seventh campaign level is
// unlocked; until then it is switched off and the panel says how far the
// campaign has come.
class Playdeathmatch : public Component {
  public:
    Ref<Text> textUnlocks;

    static constexpr int kOpensAbove = 6;

    void onStart() override;
    void onTouchReleasedAsButton() override;
};

}  // namespace pb
