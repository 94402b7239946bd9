#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Selectable.h"

namespace pb {

class RectTransform;
class UiImage;

// A value in [0, 1] shown as a fill from the left: a filled image's fill
// amount, or a fill rectangle whose right anchor follows the value, and an
// optional handle anchored at the value. When interactable, touching and
// dragging across the slider's rectangle sets the value.
class Slider : public Component, public Selectable {
  public:
    Ref<UiImage> fillImage;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    bool interactable = true;
    std::function<void(float)> onValueChanged;

    float value() const { return value_; }
    // Clamped to [0, 1]; the fill follows at once.
    void setValue(float v);

    void onCreate() override;
    void onPointerDown(const Pointer& p) override;
    void pointerDragged(const Pointer& p) override;
    bool takesDrags() const override { return interactable; }

  private:
    void show();
    void setFromScreen(Vec2 screen);

    float value_ = 0;
};

}  // namespace pb
