#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace pb {

class Scene;
class SceneObject;

// Named builders of spawnable object trees. A builder creates the tree and
// sets every tuning value; spawn() places it and runs onCreate at once.
class Templates {
  public:
    using Builder = std::function<SceneObject&(Scene&)>;

    explicit Templates(Scene& scene) : scene_(scene) {}

    void add(std::string name, Builder builder);
    bool has(std::string_view name) const;
    // The world pose is given; the template's own root pose is replaced.
    // An unknown name logs an error and returns nullptr.
    SceneObject* spawn(std::string_view name, Vec3 position, Vec3 euler = {},
                       SceneObject* parent = nullptr);
    // Keeps the pose the builder gave the root (local to the parent, if any).
    SceneObject* spawnAsBuilt(std::string_view name, SceneObject* parent = nullptr);

  private:
    SceneObject* build(std::string_view name, SceneObject* parent, const Vec3* position,
                       const Vec3* euler);
    Scene& scene_;
    std::map<std::string, Builder, std::less<>> builders_;
};

// Named scene builders; a load happens at the end of the frame.
class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    void add(std::string name, Builder builder);
    bool has(std::string_view name) const;
    void load(std::string name) { pending_ = std::move(name); }
    const std::string& current() const { return current_; }
    const std::string& pending() const { return pending_; }

  private:
    friend class Engine;
    std::map<std::string, Builder, std::less<>> builders_;
    std::string current_;
    std::string pending_;
};

}  // namespace pb
