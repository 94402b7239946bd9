/*
 * Refuses every ability of bus 4: sets `succeed` to false and logs the slot's name.
 */
#include "abilities/Abilities4.h"

#include <string>

#include "platform/engine/Log.h"

namespace pb {

void Abilities4::ActivateAbility(Abilities ability, bool& succeed) {
    succeed = false;
    Log::info(std::string("Bus 4 cannot use its ") + abilityName(ability) + " ability yet");
}

}  // namespace pb
