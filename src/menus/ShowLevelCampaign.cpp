/*
 * Writes the label once at start from the stored mode and level; an out-of-range level shows as
 * the nearest bound, and without a Text nothing happens.
 */
#include "menus/ShowLevelCampaign.h"

#include "menus/MenuSupport.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace pb {

void ShowLevelCampaign::onStart() {
    auto* t = object().get<Text>();
    if (!t) return;
    t->text = menu::isDeathmatch() ? "WAVE 1" : "LEVEL " + std::to_string(menu::currentLevel());
}

}  // namespace pb
