#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Text;

// A quiet line in the corner while the game's sounds are still being made on
// the first start ("Tuning the instruments... 40%"); it goes when they are
// ready, and never shows when they come from the cache.
class SoundLoadingIndicator : public Component {
  public:
    Ref<Text> text;

    void onFrame() override;
};

}  // namespace pb
