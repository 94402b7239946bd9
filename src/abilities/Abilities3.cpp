/*
 * Refuses every ability of bus 3: sets `succeed` to false and logs the slot's name.
 */
#include "abilities/Abilities3.h"

#include <string>

#include "platform/engine/Log.h"

namespace pb {

void Abilities3::ActivateAbility(Abilities ability, bool& succeed) {
    succeed = false;
    Log::info(std::string("Bus 3 cannot use its ") + abilityName(ability) + " ability yet");
}

}  // namespace pb
