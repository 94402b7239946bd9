#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace pb {

class Scene;

// A node of the scene: name, tag, physics layer, active flag, parent, ordered
// children, a transform and components. Owned by its Scene; keep an ObjectRef
// rather than a pointer across frames.
class SceneObject : public Tracked {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag;

    int layer() const { return layer_; }
    // Takes effect at once, also for contacts that already exist.
    void setLayer(int layer);
    // Sets the layer of this object and every object under it.
    void setLayerRecursive(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    // With keepWorld the object stays where it is on screen.
    void setParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* findChild(std::string_view path) const;
    // The first object of that name anywhere below (depth first).
    SceneObject* findDescendant(std::string_view name) const;
    bool isChildOf(const SceneObject& ancestor) const;
    SceneObject& root();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), Component::hookMaskOf<T>());
        return ref;
    }

    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Keeps this object (it must be a root) and its subtree across scene loads.
    void dontDestroyOnLoad();
    bool persistent() const { return root().persistent_; }
    bool destroyPending() const { return destroyPending_; }
    bool created() const { return created_; }

  private:
    friend class Scene;
    friend class Component;
    SceneObject& root() const { return const_cast<SceneObject*>(this)->root(); }
    void attach(std::unique_ptr<Component> c, uint8_t hooks);
    void refreshActive(bool parentActive);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (SceneObject* c : children_)
            c->collectInChildren(out, includeInactive);
    }

    Scene& scene_;
    Transform transform_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool created_ = false;  // onCreate has run for the components present
    bool persistent_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;  // its destroy hooks have run
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

using ObjectRef = Handle<SceneObject>;

template <class T>
T* Component::getComponent() const {
    return object_->get<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return object_->getAllInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return object_->getInParent<T>();
}

}  // namespace pb
