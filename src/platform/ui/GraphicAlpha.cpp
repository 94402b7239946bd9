/*
 * Writes an animated "alpha" into the colour of every Graphic on its object and answers false to
 * other names.
 */
#include "platform/ui/GraphicAlpha.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace pb {

bool GraphicAlpha::setAnimatedValue(std::string_view property, float value) {
    if (property != "alpha") return false;
    for (Graphic* g : object().getAll<Graphic>())
        g->color.a = value;
    return true;
}

}  // namespace pb
