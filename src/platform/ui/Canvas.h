#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pb {

class RectTransform;

// The root of a UI tree drawn in screen space over the world. Its children
// are laid out in canvas units: a reference resolution (1920 x 1080 unless
// set) that is scaled to the screen by matching its width, its height or a
// blend of both, so a layout made for one shape of screen holds on others.
// The canvas's own rectangle is the whole screen, its origin at the centre.
// Put a canvas on a root object; its RectTransform is added if missing.
class Canvas : public Component {
  public:
    Vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vec2 r);
    // 0 matches the width, 1 the height, between blends them (on a log scale,
    // so 0.5 is fair to both).
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m);
    void matchWidth() { setMatchWidthOrHeight(0); }
    void matchHeight() { setMatchWidthOrHeight(1); }
    // Higher orders draw later (on top) and are hit first.
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order);

    // Screen pixels per canvas unit, and the canvas's size in canvas units.
    float scaleFactor() const { return scale_; }
    Vec2 size() const { return size_; }
    Vec2 screenSize() const { return screen_; }
    // Screen pixels (y down) to canvas units from the canvas centre (y up), and back.
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvas) const;

    RectTransform& rectTransform();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // ---- for the UI system ----
    // Fits the canvas to the screen; true when its scale or size changed.
    bool fitScreen(Vec2 screenPixels);
    uint64_t registration() const { return registration_; }
    void setRegistration(uint64_t r) { registration_ = r; }

  private:
    Vec2 reference_{1920, 1080};
    float match_ = 1;
    int sortOrder_ = 0;
    float scale_ = 1;
    Vec2 size_{1920, 1080};
    Vec2 screen_{0, 0};
    bool settingsChanged_ = true;
    uint64_t registration_ = 0;
};

}  // namespace pb
