/*
 * Looks up physics layers by name, remembering the answers per kit, and finds layout parts for the
 * builders, turning a miss into a tuning report instead of a failure.
 */
#include "content/ContentKit.h"

#include "platform/engine/SceneObject.h"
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
    // The fallback is kept too, so a missing name is reported once and later calls return 0
    // without asking the world.
    layers_.emplace(name, found);
    return found;
}

SceneObject* layoutPart(SceneObject& under, std::string_view path, const std::string& layout,
                        std::string_view fallback) {
    SceneObject* part = under.findChild(path);
    if (!part) Tuning::report("data/layouts/" + layout + ".json", path, "is missing", fallback);
    return part;
}

}  // namespace pb
