/*
 * Hides every picture, then shows the one for UpgradeButton::currentBusIndex and sets its
 * description key; onEnable runs this on each opening.
 */
#include "abilities/AbilitiesInfo.h"

#include <string>

#include "platform/engine/Log.h"
#include "progression/UpgradeButton.h"
#include "services/TextLocaliserUI.h"

namespace pb {

void AbilitiesInfo::OnStart() {
    for (const ObjectRef& r : sprites)
        if (SceneObject* o = r.get()) o->setActive(false);
    int bus = UpgradeButton::currentBusIndex;
    Log::info("Opens: " + std::to_string(bus));
    // A negative index would turn into a huge size_t.
    if (bus < 0) return;
    auto i = static_cast<size_t>(bus);
    if (i < sprites.size())
        if (SceneObject* o = sprites[i].get()) o->setActive(true);
    if (i < descriptions.size())
        if (TextLocaliserUI* t = description.get()) t->SetValue(descriptions[i]);
}

}  // namespace pb
