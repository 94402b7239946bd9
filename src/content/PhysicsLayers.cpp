/*
 * Fills the layer table in two passes: first the names by number, then the pairs that must not
 * collide. The order is needed because a pair is given by names, which are looked up in the table
 * just filled. Bad entries are reported and skipped one by one.
 */
#include "content/PhysicsLayers.h"

#include <charconv>

#include "content/Tuning.h"
#include "platform/physics/Layers.h"

namespace pb {

void loadPhysicsLayers(Layers& layers) {
    Tuning file = Tuning::read("data/physics-layers.json");
    if (!file.present()) return;
    Tuning defined = file.at("layers");
    if (!defined.isObject()) {
        defined.report(defined.present() ? "is not an object of numbered names" : "is missing",
                       "every layer meeting every other");
        return;
    }
    for (const auto& [number, name] : defined.members()) {
        int n = -1;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        // The whole key must be a number: "7a" would read as 7 but stops before the a, so it
        // becomes -1.
        if (ec != std::errc() || end != number.data() + number.size()) n = -1;
        if (n == 0) continue;  // "Default" is always layer 0
        if (n < 0 || n >= Layers::kCount) {
            name.report("is not a layer number from 1 to 31", "no layer there");
            continue;
        }
        std::string text = name.text("");
        if (!text.empty()) layers.define(n, text);
    }
    for (const Tuning& pair : file.at("ignore").elements()) {
        auto named = [&](size_t i) {
            Tuning n = pair.at(i);
            return n.present() && !n.isList() && !n.isObject() ? layers.find(n.text("")) : -1;
        };
        int a = pair.isList() && pair.size() == 2 ? named(0) : -1;
        int b = pair.isList() && pair.size() == 2 ? named(1) : -1;
        if (a < 0 || b < 0) {
            pair.report("is not a pair of defined layer names", "both meeting");
            continue;
        }
        // A pair naming one layer twice turns off collisions within that layer.
        layers.setCollides(a, b, false);
    }
}

}  // namespace pb
