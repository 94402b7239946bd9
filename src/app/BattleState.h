#pragma once

#include <nlohmann/json.hpp>

namespace pb {

class Scene;

// The battle as the --state summary shows it: the placed bus, the shared
// battle state and the bus's combat state.
nlohmann::json battleStateJson(Scene& scene);

}  // namespace pb
