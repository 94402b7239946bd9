#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class RectTransform;
class ScrollView;

// The mode carousel: one panel per mode side by side in a horizontal scroll
// view, snapping to the nearest once let go and slow, or to `ButtonSelected`
// when `next` is set.
class SnapScrollingModes : public Component {
  public:
    // Scene data.
    std::vector<std::string> panels;  // a template per mode panel
    int panOffset = 60;
    float snapSpeed = 10, AdditionX = 760;
    Ref<ScrollView> scrollRect;

    // State.
    std::vector<ObjectRef> instPans;
    std::vector<Vec2> pansPos;
    Ref<RectTransform> contentRect;
    float contentVector_x = 0, contentVector_y = 0;
    int selectedPanID = 0;
    bool isScrolling = false;
    bool next = false;
    int ButtonSelected = 0;
    ObjectRef go;

    void onStart() override;
    void onFrame() override;
    void Scrolling(bool scroll);
    // The last panel tagged "back" named `id`, kept in `go`.
    SceneObject* FindPan(int id);
    bool step(int direction);
};

}  // namespace pb
