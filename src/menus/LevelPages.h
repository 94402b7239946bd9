#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class ScrollView;
class Text;

// The pages of level tiles: a scroll view whose content rests on whole
// pages, gliding to the nearest once let go (or a page on for a key or a
// wheel notch), with the page number shown.
class LevelPages : public Component {
  public:
    Ref<ScrollView> view;
    float pageWidth = 1200;
    int pageCount = 2;
    float snapSpeed = 10;
    Ref<Text> pageLabel;

    int page() const { return page_; }

    void onStart() override;
    void onFrame() override;
    bool step(int direction);

  private:
    int page_ = 0;
    int target_ = -1;
    bool dragging_ = false;
};

}  // namespace pb
