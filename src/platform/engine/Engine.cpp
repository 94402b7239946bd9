/*
 * Runs the frame: the clock advances, systems take input, physics steps use up the banked time,
 * and then come the frame hooks, waiting routines and animation. Due objects are destroyed and a
 * pending scene is loaded only after that, so neither happens in the middle of those hooks, and
 * drawing sees the result. The free functions at the end act on the one live engine and need it to
 * exist.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Log.h"

namespace pb {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : scene_(*this), templates_(scene_), routines_(clock_) {
    if (g_current) Log::error("A second engine was made while one is live");
    g_current = this;
}

Engine::~Engine() {
    // Components may still need their systems (bodies need the physics world)
    // while they go, so the objects go first.
    scene_.destroyRoots(false);
    systems_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

bool Engine::loadSceneNow(const std::string& name) {
    // Looked up before anything is unloaded, so an unknown name leaves the present scene as it
    // was.
    auto it = scenes_.builders_.find(name);
    if (it == scenes_.builders_.end()) {
        Log::error("Scene not found: " + name);
        return false;
    }
    scene_.unloadNonPersistent();
    scene_.name_ = name;
    scenes_.current_ = name;
    scene_.beginBuild();
    it->second(scene_);
    scene_.endBuild();
    for (auto& s : systems_)
        s->sceneLoaded(*this);
    return true;
}

void Engine::frame(double realDt) {
    clock_.beginFrame(realDt);
    for (auto& s : systems_)
        s->input(*this);

    int steps = 0;
    // Lets a step run when rounding leaves the sum a hair short of it.
    const double eps = 1e-7;
    // With 0.05 s banked and steps of 0.02 s, two steps run and about 0.01 s waits for the next
    // frame.
    while (clock_.fixedDeltaTime_ > 0 && clock_.accumulator_ + eps >= clock_.fixedDeltaTime_ &&
           steps < Clock::kMaxStepsPerFrame) {
        // Copied because a hook may freeze the clock during the step; the systems still get the
        // length that was subtracted, and the loop then ends on the zero step.
        float step = clock_.fixedDeltaTime_;
        clock_.accumulator_ -= step;
        ++steps;
        clock_.inPhysicsStep_ = true;
        scene_.runPendingStarts();
        scene_.dispatchPhysicsStep();
        for (auto& s : systems_)
            s->physicsStep(*this, step);
        ++clock_.physicsSteps_;
        routines_.resumePhysicsStepWaiters();
        clock_.inPhysicsStep_ = false;
    }
    // Time that could not be simulated within the cap is dropped, not owed.
    if (steps == Clock::kMaxStepsPerFrame) clock_.accumulator_ = 0;
    if (clock_.fixedDeltaTime_ <= 0) clock_.accumulator_ = 0;

    scene_.runPendingStarts();
    scene_.dispatchFrame();
    routines_.resumeFrameWaiters();
    for (auto& s : systems_)
        s->animate(*this, clock_.deltaTime());

    scene_.destroyDue(false);
    if (!scenes_.pending_.empty()) {
        // Taken out and cleared before loading, so a name set while the new scene is being built
        // is kept until the end of the next frame.
        std::string name = std::move(scenes_.pending_);
        scenes_.pending_.clear();
        loadSceneNow(name);
    }
    for (auto& s : systems_)
        s->draw(*this);
    for (auto& s : systems_)
        s->present(*this);
    for (auto& s : systems_)
        s->endFrame(*this);
}

void Engine::suspend() {
    for (auto& s : systems_)
        s->suspend(*this);
}

void Engine::notifyLayerChanged(SceneObject& object) {
    for (auto& s : systems_)
        s->layerChanged(object);
}

SceneObject* spawn(std::string_view name, Vec3 position, Vec3 euler, SceneObject* parent) {
    return Engine::current().templates().spawn(name, position, euler, parent);
}

void destroy(SceneObject* object, float delay) {
    Engine::current().scene().destroy(object, delay);
}

void destroy(Component* component, float delay) {
    Engine::current().scene().destroy(component, delay);
}

}  // namespace pb
