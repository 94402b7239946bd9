/*
 * Refuses every ability of bus 1: sets `succeed` to false and logs the slot's name.
 */
#include "abilities/Abilities1.h"

#include <string>

#include "platform/engine/Log.h"

namespace pb {

void Abilities1::ActivateAbility(Abilities ability, bool& succeed) {
    succeed = false;
    Log::info(std::string("Bus 1 cannot use its ") + abilityName(ability) + " ability yet");
}

}  // namespace pb
