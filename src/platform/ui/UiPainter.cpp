/*
 * Looks up sprites by name; an empty name gives nullptr, like a missing atlas.
 */
#include "platform/ui/UiPainter.h"

#include "platform/render/Atlas.h"

namespace pb {

const Sprite* UiPainter::sprite(std::string_view name) const {
    if (!atlas || name.empty()) return nullptr;
    return &atlas->get(name);
}

}  // namespace pb
