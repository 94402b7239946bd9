#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pb {

class RectTransform;
struct Pointer;

// Drags a content rectangle inside a viewport (the carousels of the menu).
// The content should be a child of the viewport. Let go, the content glides
// on with the drag's velocity (inertia, slowing by `decelerationRate` per
// second) and, once past an end, springs back in about `elasticity` seconds;
// while dragged past an end it follows the finger less and less. A drag
// starts once the touch has moved a little; a button under the finger then
// lets go without a click. Runs on real time, so it also works while the
// game is frozen or in slow motion.
class ScrollView : public Component {
  public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = false;
    Movement movement = Movement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    std::vector<std::function<void()>> onBeginDrag;
    std::vector<std::function<void()>> onEndDrag;
    // A carousel that moves page by page: called with -1 (back) or +1 (on)
    // for a wheel notch or a focus step past the page; returns whether it
    // moved. Unset, the wheel pushes the content instead.
    std::function<bool(int direction)> onStep;
    // Canvas units per second one wheel notch pushes the content.
    float wheelSpeed = 1800;

    // Canvas units per second of the content.
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    void onEnable() override;
    void onDisable() override;

    // ---- driven by the UI system ----
    void beginDrag(const Pointer& p);
    void drag(const Pointer& p);
    void endDrag(const Pointer& p);
    // A wheel turn over the view, in notches (y up, as SDL gives it).
    void wheel(Vec2 amount);
    // Inertia and springing back, once a frame before layout; real seconds.
    void update(float dt);

    // How far the content must move (viewport units) to be back within its
    // ends if it moved by `delta` first.
    Vec2 offsetToBounds(Vec2 delta) const;

  private:
    RectTransform* view() const;
    Vec2 pointerInView(Vec2 screen) const;
    void setContentPosition(Vec2 p);

    Vec2 velocity_;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 previous_;
    bool havePrevious_ = false;
    bool dragging_ = false;
};

}  // namespace pb
