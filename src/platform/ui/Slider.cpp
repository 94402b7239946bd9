/*
 * Keeps a value from 0 to 1 and shows it through whichever of the fill and handle are set. Touches
 * become a value in setFromScreen() and, like calls from code, pass through setValue().
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/input/Pointer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace pb {

void Slider::onCreate() {
    show();
}

void Slider::setValue(float v) {
    v = std::clamp(v, 0.f, 1.f);
    // An unchanged value is shown again but not reported, so a callback that sets the same value
    // does not loop.
    if (v == value_) {
        show();
        return;
    }
    value_ = v;
    show();
    if (onValueChanged) onValueChanged(value_);
}

void Slider::show() {
    if (UiImage* img = fillImage.get()) img->fillAmount = value_;
    if (RectTransform* r = fillRect.get()) r->setAnchorMax({value_, r->anchorMax().y});
    if (RectTransform* h = handleRect.get()) {
        h->setAnchors({value_, h->anchorMin().y}, {value_, h->anchorMax().y});
    }
}

void Slider::setFromScreen(Vec2 screen) {
    auto* self = object().get<RectTransform>();
    if (!self || self->size().x <= 0) return;
    Vec2 local = self->screenToLocal(screen);
    RectTransform::Rect r = self->rect();
    // In a rectangle from -100 to 100, a touch at 50 gives 150 / 200 = 0.75; setValue() clamps
    // touches beyond the edges.
    setValue((local.x - r.min.x) / (r.max.x - r.min.x));
}

void Slider::onPointerDown(const Pointer& p) {
    if (interactable && p.id != Pointer::kControlId) setFromScreen(p.position);
}

void Slider::pointerDragged(const Pointer& p) {
    if (interactable) setFromScreen(p.position);
}

}  // namespace pb
