/*
 * Stores builder functions by name and, for templates, runs them to add object trees to the scene.
 * Both spawn calls go through build, which differs only in whether it receives a pose. Parenting
 * and placing happen between beginBuild and endBuild, so objects have their final place before the
 * build ends.
 */
#include "platform/engine/Templates.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace pb {

void Templates::add(std::string name, Builder builder) {
    // Adding a name again replaces its builder.
    builders_[std::move(name)] = std::move(builder);
}

bool Templates::has(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

SceneObject* Templates::spawn(std::string_view name, Vec3 position, Vec3 euler,
                              SceneObject* parent) {
    return build(name, parent, &position, &euler);
}

SceneObject* Templates::spawnAsBuilt(std::string_view name, SceneObject* parent) {
    return build(name, parent, nullptr, nullptr);
}

SceneObject* Templates::build(std::string_view name, SceneObject* parent, const Vec3* position,
                              const Vec3* euler) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::error("Template not found: " + std::string(name));
        return nullptr;
    }
    scene_.beginBuild();
    SceneObject& root = it->second(scene_);
    // Keeps the local pose the builder set. Parenting must precede setPosition, which converts the
    // world position through the parent.
    if (parent) root.setParent(parent, false);
    if (euler) root.transform().setLocalEuler(*euler);
    if (position) root.transform().setPosition(*position);
    scene_.endBuild();
    return &root;
}

void SceneManager::add(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::has(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

}  // namespace pb
