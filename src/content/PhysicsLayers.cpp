#include "content/PhysicsLayers.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/device/Paths.h"
#include "platform/engine/Log.h"
#include "platform/physics/Layers.h"

namespace pb {

void loadPhysicsLayers(Layers& layers) {
    auto path = assetPath("data/physics-layers.json");
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || doc.is_discarded() || !doc.contains("layers")) {
        Log::error("Cannot read the physics layers " + path);
        return;
    }
    for (const auto& [number, name] : doc["layers"].items()) {
        int n = -1;
        try {
            n = std::stoi(number);
        } catch (...) {
        }
        if (n <= 0 || n >= 32 || !name.is_string()) {
            if (n != 0) Log::error("Bad physics layer entry '" + number + "' in " + path);
            continue;
        }
        layers.define(n, name.get<std::string>());
    }
    for (const auto& pair : doc.value("ignore", nlohmann::json::array())) {
        if (!pair.is_array() || pair.size() != 2) continue;
        int a = layers.index(pair[0].get<std::string>());
        int b = layers.index(pair[1].get<std::string>());
        if (a >= 0 && b >= 0) layers.setCollides(a, b, false);
    }
}

}  // namespace pb
