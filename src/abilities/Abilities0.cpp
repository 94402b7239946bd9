/*
 * Refuses every ability of bus 0: sets `succeed` to false and logs the slot's name.
 */
#include "abilities/Abilities0.h"

#include <string>

#include "platform/engine/Log.h"

namespace pb {

void Abilities0::ActivateAbility(Abilities ability, bool& succeed) {
    succeed = false;
    Log::info(std::string("Bus 0 cannot use its ") + abilityName(ability) + " ability yet");
}

}  // namespace pb
