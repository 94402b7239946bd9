/*
 * Fills its place once, counting before the spawn because Sputnik::onCreate checks putniksSetted
 * for the first sputnik.
 */
#include "abilities/placeSputnik.h"

#include "abilities/SelectItem.h"
#include "platform/engine/Engine.h"

namespace pb {

void placeSputnik::SetSputnik() {
    if (hasSputnik) return;
    hasSputnik = true;
    object().tag = "Untagged";
    ++SelectItem::putniksSetted;
    spawn(sputnikPrefab, transform().position(), {}, &object());
}

}  // namespace pb
