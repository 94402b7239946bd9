#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace pb {

class SceneObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct Pointer;

// A behaviour attached to one scene object. The engine calls the hooks below;
// a disabled component, or one on an inactive object, gets none of them.
// Hooks are public so the engine can tell at compile time which ones a class
// overrides and only call those every frame.
class Component : public Tracked {
  public:
    Component() = default;
    ~Component() override;

    // At once when the object is created or spawned (inactive objects: when
    // first activated). Tuning values set by the template are already in place.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Once, before the first onPhysicsStep or onFrame this component gets.
    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onTriggerBegin(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerEnd(Collider&) {}
    virtual void onCollisionBegin(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionEnd(const Collision&) {}
    virtual void onPointerDown(const Pointer&) {}
    virtual void onPointerUp(const Pointer&) {}
    // A touch that began and ended over this object's 2D collider.
    virtual void onTouchReleasedAsButton() {}
    // Just before the object (or this component) is freed.
    virtual void onDestroy() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an active object, and created: exactly when onEnable has
    // been delivered without a matching onDisable.
    bool isActiveAndEnabled() const { return enableNotified_; }

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Runs the routine at once up to its first wait; it then resumes after the
    // frame hooks, in start order, until it ends or is stopped.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    bool destroyed() const { return destroyPending_; }

    // Which per-tick hooks a class overrides, worked out when it is added.
    enum HookBits : uint8_t { kPhysicsStepHook = 1, kFrameHook = 2 };
    template <class T>
    static constexpr uint8_t hookMaskOf() {
        uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>)
            m |= kPhysicsStepHook;
        if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>)
            m |= kFrameHook;
        return m;
    }

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable delivered without a matching onDisable
    bool destroyPending_ = false;
    uint8_t hooks_ = 0;
};

template <class T>
using Ref = Handle<T>;

}  // namespace pb
