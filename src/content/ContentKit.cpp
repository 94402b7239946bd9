#include "content/ContentKit.h"

#include "platform/physics/PhysicsWorld.h"

namespace pb {

ContentKit::ContentKit() : particles_(fx::Recipes::read()) {}

int ContentKit::layer(std::string_view name) {
    if (auto it = layers_.find(name); it != layers_.end()) return it->second;
    auto* world = PhysicsWorld::current();
    int found = world ? world->layers().find(name) : -1;
    if (found < 0) {
        Tuning::report("data/physics-layers.json", "layers",
                       "\"" + std::string(name) + "\" is not defined", "Default");
        found = 0;
    }
    layers_.emplace(name, found);
    return found;
}

}  // namespace pb
