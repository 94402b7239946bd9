#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Routines.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"

namespace pb {

// The frame loop and everything it drives. One engine is live at a time;
// components reach it through Engine::current() or Component::engine().
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Clock& clock() { return clock_; }
    Scene& scene() { return scene_; }
    Templates& templates() { return templates_; }
    SceneManager& scenes() { return scenes_; }
    Routines& routines() { return routines_; }

    // Systems take part in the frame in the order they were added.
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Builds the named scene now (start-up, tests); in game code use
    // scenes().load(), which waits for the end of the frame.
    bool loadSceneNow(const std::string& name);

    // One frame of `realDt` real seconds, in the documented order.
    void frame(double realDt);

    // Ends the run after this frame with `status` as the program's exit
    // status; a failure once asked for is not undone by a later plain quit.
    void requestQuit(int status = 0) {
        if (!quit_ || exitStatus_ == 0) exitStatus_ = status;
        quit_ = true;
    }
    bool quitRequested() const { return quit_; }
    int exitStatus() const { return exitStatus_; }
    // Going to the background or quitting: systems save what they hold.
    void suspend();

    // Called by SceneObject::setLayer.
    void notifyLayerChanged(SceneObject& object);

  private:
    Clock clock_;
    Scene scene_;
    Templates templates_;
    SceneManager scenes_;
    Routines routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    bool quit_ = false;
    int exitStatus_ = 0;
};

// Shorthands for the live engine.
inline Clock& gameClock() {
    return Engine::current().clock();
}
inline Scene& scene() {
    return Engine::current().scene();
}
SceneObject* spawn(std::string_view name, Vec3 position, Vec3 euler = {},
                   SceneObject* parent = nullptr);
void destroy(SceneObject* object, float delay = 0);
void destroy(Component* component, float delay = 0);

}  // namespace pb
