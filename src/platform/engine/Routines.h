#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace pb {

class Clock;
class Component;

// The scheduler of timed routines, in start order.
class Routines {
  public:
    explicit Routines(const Clock& clock) : clock_(clock) {}
    ~Routines();

    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAllOf(const Component& owner);
    // Stops the routines of every component marked as destroyed, just before
    // they are freed (a hook may have started one on its way out).
    void stopAllOfDestroyed();
    // Resume passes: after the physics step hooks, and after the frame hooks.
    void resumePhysicsStepWaiters();
    void resumeFrameWaiters();
    size_t running() const;

  private:
    struct Entry {
        uint64_t id = 0;
        Routine::Handle handle;
        const Component* owner = nullptr;
        Routine::WaitKind kind = Routine::WaitKind::None;
        double due = 0;
        uint64_t afterFrame = 0;
        uint64_t afterStep = 0;
        uint64_t childId = 0;
        bool running = false;
        bool cancelled = false;
        bool finished = false;
    };

    void resumeEntry(size_t index);
    void armWait(Entry& e);
    bool childDone(uint64_t childId) const;
    void release(Entry& e);
    void compact();

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
};

}  // namespace pb
