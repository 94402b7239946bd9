/*
 * Runs coroutines in start order and decides when each one is due. Starting a routine takes over
 * its handle and runs it up to its first wait; armWait then copies what the awaiter left in the
 * promise into the entry, and the two resume passes compare that with the clock. Stopping marks
 * the entry and destroys its frame, at once unless the routine is running at that moment. Resumed
 * code may start and stop routines itself, so entries leave the list only when passDepth_ is back
 * to zero.
 */
#include "platform/engine/Routines.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace pb {

void Routine::promise_type::unhandled_exception() noexcept {
    Log::error("A routine threw an exception; the game cannot go on");
    std::terminate();
}

Routines::~Routines() {
    for (auto& e : entries_)
        release(*e);
}

RoutineId Routines::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = h;
    entry->owner = &owner;
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    ++passDepth_;  // keep entries in place while it runs
    resumeEntry(entries_.size() - 1);
    --passDepth_;
    // Read before compact, which frees the entry if the routine has already ended. Such an id
    // matches nothing later, so stopping it does nothing.
    RoutineId id{e->id};
    if (passDepth_ == 0) compact();
    return id;
}

void Routines::resumeEntry(size_t index) {
    Entry* e = entries_[index].get();
    e->running = true;
    e->handle.resume();
    e->running = false;
    // A routine suspends at its end instead of freeing itself, so done() can still be asked here
    // and the frame has to be destroyed by hand.
    if (e->cancelled || e->handle.done()) {
        e->finished = true;
        release(*e);
        return;
    }
    armWait(*e);
}

void Routines::armWait(Entry& e) {
    auto& p = e.handle.promise();
    e.kind = p.waitKind;
    // Timed and frame waits need a later frame than this one, so even wait(0) cannot resume twice
    // in the same frame.
    e.afterFrame = clock_.frameCount();
    e.afterStep = clock_.physicsStepCount();
    switch (e.kind) {
        case Routine::WaitKind::GameSeconds:
            e.due = clock_.time() + p.waitAmount;
            break;
        case Routine::WaitKind::RealSeconds:
            e.due = clock_.realTime() + p.waitAmount;
            break;
        case Routine::WaitKind::Child: {
            // The child runs at once up to its first wait, like any routine.
            Routine child(std::exchange(p.child, {}));
            // This may grow the entry list, but e stays valid because each Entry has its own
            // allocation. The child gets the same owner, so stopAllOf ends both.
            e.childId = start(const_cast<Component&>(*e.owner), std::move(child)).value;
            break;
        }
        default:
            break;
    }
}

bool Routines::childDone(uint64_t childId) const {
    for (const auto& e : entries_)
        if (e->id == childId) return e->finished || e->cancelled;
    // An id no longer in the list belongs to a child that ended or was stopped and then compacted;
    // the parent goes on in both cases.
    return true;
}

void Routines::resumePhysicsStepWaiters() {
    ++passDepth_;
    // Fixed before the loop, so routines started during the pass are first looked at in the next
    // one.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->finished || e->cancelled || e->running) continue;
        if (e->kind == Routine::WaitKind::NextPhysicsStep &&
            clock_.physicsStepCount() > e->afterStep)
            resumeEntry(i);
    }
    --passDepth_;
    if (passDepth_ == 0) compact();
}

void Routines::resumeFrameWaiters() {
    ++passDepth_;
    size_t n = entries_.size();
    // Summed frame times can fall just short: with a due time of 2.0, a clock at 1.9999995 counts
    // as reached instead of costing another frame.
    const double eps = 1e-6;
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->finished || e->cancelled || e->running) continue;
        bool later = clock_.frameCount() > e->afterFrame;
        bool due = false;
        switch (e->kind) {
            case Routine::WaitKind::GameSeconds:
                due = later && clock_.time() + eps >= e->due;
                break;
            case Routine::WaitKind::RealSeconds:
                due = later && clock_.realTime() + eps >= e->due;
                break;
            case Routine::WaitKind::NextFrame:
            case Routine::WaitKind::None:
                due = later;
                break;
            case Routine::WaitKind::Until:
                due = later && e->handle.promise().waitUntil && e->handle.promise().waitUntil();
                break;
            case Routine::WaitKind::Child:
                // A child always stands after its parent in the list, so one that ends during this
                // pass lets the parent go on in the next.
                due = childDone(e->childId);
                break;
            case Routine::WaitKind::NextPhysicsStep:
                break;
        }
        if (due && !e->cancelled) resumeEntry(i);
    }
    --passDepth_;
    if (passDepth_ == 0) compact();
}

void Routines::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id.value && !e->finished) {
            e->cancelled = true;
            // A routine that stops itself is destroyed once it has suspended.
            if (!e->running) release(*e);
        }
}

void Routines::stopAllOf(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner && !e->finished) {
            e->cancelled = true;
            if (!e->running) release(*e);
        }
}

void Routines::stopAllOfDestroyed() {
    // Entries already stopped may name owners that are gone; only live ones
    // are looked at.
    for (auto& e : entries_)
        if (!e->finished && !e->cancelled && e->owner->destroyed()) {
            e->cancelled = true;
            if (!e->running) release(*e);
        }
}

size_t Routines::running() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->finished && !e->cancelled;
    }));
}

// Clearing the handle makes a second call harmless, and compact relies on it to tell that the
// frame is gone.
void Routines::release(Entry& e) {
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void Routines::compact() {
    std::erase_if(entries_, [](const auto& e) {
        return (e->finished || e->cancelled) && !e->running && !e->handle;
    });
}

}  // namespace pb
