#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class Engine;

// Every live scene object, the persistent ones included, and the per-tick
// dispatch lists. Objects are removed at the end of the frame, children first.
class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }

    // A new object (under `parent`, if given). Outside a build it is created at
    // once; inside one (a template or scene builder) its components get
    // onCreate when the outermost build ends, with every tuning value set.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);

    // Marks the object (and its subtree) for removal at the end of the frame
    // once `delay` game seconds have passed.
    void destroy(SceneObject* object, float delay = 0);
    void destroy(Component* component, float delay = 0);

    // Active objects only, as players see them.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* find(std::string_view name) const;
    // Root objects in creation order (inactive ones too).
    std::vector<SceneObject*> roots() const;
    size_t objectCount() const { return objects_.size(); }

    // Builds nest; onCreate runs when the outermost one ends.
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    bool building() const { return buildDepth_ > 0; }

  private:
    friend class Engine;
    friend class SceneObject;
    friend class Component;

    void awaken(SceneObject& object);
    void componentAttached(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void runPendingStarts();
    void dispatchPhysicsStep();
    void dispatchFrame();
    void destroyDue(bool unloading);
    void destroyComponentHooks(Component& c);
    void destroyNow(SceneObject& object, std::vector<SceneObject*>& going);
    // Every root object (but the persistent ones, if asked) and what their
    // hooks make as they go.
    void destroyRoots(bool keepPersistent);
    void unloadNonPersistent();
    void compactLists();

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> physicsList_;
    std::vector<Component*> frameList_;
    struct PendingDestroy {
        ObjectRef object;
        Handle<Component> component;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    bool listsDirty_ = false;
    int buildDepth_ = 0;
};

}  // namespace pb
