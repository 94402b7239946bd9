/*
 * Writes one of two static counters into the object's Text every frame, chosen by name.
 */
#include "levels/KILLFEED.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace pb {

void KILLFEED::onFrame() {
    if (auto* t = object().get<Text>())
        t->setText(std::to_string(object().name == "KillFeed" ? KILAST : BULLLAST));
}

}  // namespace pb
