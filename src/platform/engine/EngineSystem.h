#pragma once

namespace pb {

class Engine;
class SceneObject;

// A platform service that takes part in the frame loop (physics, drawing,
// input, audio, the store). Systems run in the order they were added.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;

    // 1. read input, deliver pointer events
    virtual void input(Engine&) {}
    // 2. one physics step of `dt` game seconds: simulation, sync, contact hooks
    virtual void physicsStep(Engine&, float /*dt*/) {}
    // 5. animation, particles, UI layout (frame time in game seconds)
    virtual void animate(Engine&, float /*dt*/) {}
    // 7. draw: the renderer draws the world, the UI draws over it...
    virtual void draw(Engine&) {}
    // ...and then the frame is shown
    virtual void present(Engine&) {}
    // after drawing: the end of the frame (the store commits here)
    virtual void endFrame(Engine&) {}
    // a scene was loaded (its builder has run)
    virtual void sceneLoaded(Engine&) {}
    // an object's physics layer changed
    virtual void layerChanged(SceneObject&) {}
    // the game is quitting or going to the background
    virtual void suspend(Engine&) {}
};

}  // namespace pb
