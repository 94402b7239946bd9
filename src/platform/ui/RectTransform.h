#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pb {

class Canvas;

// The layout of a UI element inside its parent's rectangle. Anchors are
// fractions of the parent's rectangle (min and max, which are equal for an
// element pinned to one point and apart for one that stretches); the pivot
// is the element's own point (fractions of its size) that its anchored
// position places, relative to the anchor point; size delta is what the size
// adds to the anchors' span. Units are canvas units (the canvas's reference
// resolution), y up, like the world.
//
// The element's Transform follows: its local position is the pivot's place
// in the parent's local space, with the local scale and z rotation given
// here. Moving the Transform directly (game code sliding a panel) is noticed
// and kept as a new anchored position.
class RectTransform : public Component {
  public:
    struct Rect {
        Vec2 min, max;  // in the element's own local units, pivot at the origin
        Vec2 size() const { return max - min; }
        Vec2 center() const { return (min + max) * 0.5f; }
        bool contains(Vec2 p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
        }
    };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 localScale() const { return scale_; }
    float rotation() const { return rotation_; }

    void setAnchors(Vec2 min, Vec2 max);
    void setAnchor(Vec2 both) { setAnchors(both, both); }
    void setAnchorMin(Vec2 v) { setAnchors(v, anchorMax_); }
    void setAnchorMax(Vec2 v) { setAnchors(anchorMin_, v); }
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    // The size the element should have with its current anchors and parent.
    void setSize(Vec2 size);
    void setLocalScale(Vec2 s);
    void setLocalScale(float s) { setLocalScale(Vec2{s, s}); }
    // Degrees about z.
    void setRotation(float degrees);
    // Anchors (0,0)-(1,1), zero size delta and position: fills the parent.
    void stretchToParent();

    // The laid-out rectangle in local units and its size.
    Rect rect() const { return rect_; }
    Vec2 size() const { return rect_.size(); }

    // Screen pixels (y down from the top-left) of a local point, and back.
    Vec2 localToScreen(Vec2 local) const;
    Vec2 screenToLocal(Vec2 screen) const;
    bool containsScreenPoint(Vec2 screen) const { return rect_.contains(screenToLocal(screen)); }
    // The four corners on screen: top-left, top-right, bottom-right, bottom-left.
    void screenCorners(Vec2 (&out)[4]) const;
    // The centre of the rectangle on screen.
    Vec2 screenCenter() const { return localToScreen(rect_.center()); }
    // Screen pixels per canvas unit along x (the canvas scale times every
    // local scale above).
    float screenScale() const;

    // The canvas this element is drawn on (nearest above), or nullptr.
    Canvas* canvas() const;

    void onCreate() override;
    void onEnable() override;

    // ---- for the UI system's layout pass ----
    // Notices Transform moves made by code; true when the element must be laid out.
    bool takeExternalChanges();
    // Lays the element out in the parent's rectangle; true when its own
    // rectangle changed, so its children need laying out too.
    bool layout(const Rect& parentRect);
    bool dirty() const { return dirty_; }
    // Whether the rectangle changed since the layout pass last looked; clears.
    bool takeRectChanged() {
        bool c = rectChanged_;
        rectChanged_ = false;
        dirty_ = false;
        return c;
    }
    // The rectangle of the parent as last laid out (zero without one).
    static Rect parentRectOf(const SceneObject& object);
    // The canvas sets its own root rectangle (centred on the pivot).
    void setRootRect(Vec2 size);
    void setCanvas(Canvas* canvas);

  private:
    void adopt() const;
    void changed();
    void writeTransform();

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 scale_{1, 1};
    mutable float rotation_ = 0;
    mutable bool adopted_ = false;

    Rect rect_;
    Vec2 pivotInParent_;
    // What was last written to the Transform, to tell our writes from others'.
    mutable Vec3 writtenPosition_;
    mutable Vec3 writtenScale_{1, 1, 1};
    mutable float writtenRotation_ = 0;
    uint32_t seenVersion_ = 0xFFFFFFFFu;
    Ref<Canvas> canvas_;
    bool dirty_ = true;
    bool rectChanged_ = true;
    bool root_ = false;
};

}  // namespace pb
