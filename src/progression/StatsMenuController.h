#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Text;
class UiImage;

// The menu's statistics panel: the current rank's picture (and the next
// rank's), the progress bar towards the next rank and two lifetime counters.
// Filled once, before the panel's first frame.
class StatsMenuController : public Component {
  public:
    // Each holds one child picture per rank, in rank order.
    ObjectRef RankSelectionUpper;
    ObjectRef RankSelectionLeft;
    ObjectRef RankSelectionRight;
    Ref<UiImage> fillImage;
    Ref<Text> txt1;
    Ref<Text> txt2;

    void onStart() override;
};

}  // namespace pb
