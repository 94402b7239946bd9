#include "abilities/Abilities2.h"

namespace pb {

void Abilities2::onStart() {
    HealthForKilling = false;
    AdditionalRewardOn = false;
}

}  // namespace pb
