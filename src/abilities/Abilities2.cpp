/*
 * Clears both static kill flags when the component is created, and refuses every ability with one
 * log line.
 */
#include "abilities/Abilities2.h"

#include <string>

#include "platform/engine/Log.h"

namespace pb {

void Abilities2::onCreate() {
    HealthForKilling = false;
    AdditionalRewardOn = false;
}

void Abilities2::ActivateAbility(Abilities ability, bool& succeed) {
    succeed = false;
    Log::info(std::string("Bus 2 cannot use its ") + abilityName(ability) + " ability yet");
}

}  // namespace pb
