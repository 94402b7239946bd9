/*
 * Ensures that a drawn element has a RectTransform, adding one on creation or when asked for it.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace pb {

RectTransform& Graphic::rectTransform() const {
    if (auto* r = object().get<RectTransform>()) return *r;
    return object().add<RectTransform>();
}

void Graphic::onCreate() {
    rectTransform();
}

}  // namespace pb
