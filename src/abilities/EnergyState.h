#pragma once

#include <nlohmann/json.hpp>

namespace pb {

class Scene;

// The battle's energy and abilities as the --state summary shows them: the
// count, what was paid and given, the sputniks placed and the coins they
// dropped and the bus collected; each ability button's price, cooldown and
// readiness, and the activations of the battle.
nlohmann::json energyStateJson(Scene& scene);
nlohmann::json abilitiesStateJson(Scene& scene);

}  // namespace pb
