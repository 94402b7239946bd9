#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace pb {

class RectTransform;
struct UiPainter;

// Something drawn in a UI element's rectangle (an image, a text). Graphics
// are also what touches hit: an element takes touches when it has a graphic
// with raycastTarget set (an invisible one, colour alpha 0, works as a pad).
// Its RectTransform is added when missing.
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;

    void onCreate() override;

    // Draws in screen space; the UI system calls it in drawing order.
    virtual void draw(UiPainter& painter) = 0;
};

}  // namespace pb
