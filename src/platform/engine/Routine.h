#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace pb {

// A timed routine: a C++20 coroutine owned by the component that started it.
// It stops for good when its object is deactivated or destroyed, and the engine
// destroys the coroutine frame before the component goes away.
//
// Keep every co_await a plain statement and pass parameters by value: g++ 12
// mishandles temporaries and capturing lambdas inside co_await expressions.
class Routine {
  public:
    enum class WaitKind {
        None,
        GameSeconds,
        RealSeconds,
        NextFrame,
        NextPhysicsStep,
        Until,
        Child
    };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitAmount = 0;
        std::function<bool()> waitUntil;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

    // `co_await otherRoutine();` runs the other routine to its end first.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle h) noexcept {
            h.promise().waitKind = WaitKind::Child;
            h.promise().child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

  private:
    Handle handle_;
};

struct WaitAwaiter {
    Routine::WaitKind kind;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = kind;
        h.promise().waitAmount = amount;
    }
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().waitKind = Routine::WaitKind::Until;
        h.promise().waitUntil = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Game seconds: stops while the game is frozen. Always at least one frame.
inline WaitAwaiter wait(float seconds) {
    return {Routine::WaitKind::GameSeconds, seconds};
}
// Real seconds: runs on while the game is frozen.
inline WaitAwaiter waitReal(float seconds) {
    return {Routine::WaitKind::RealSeconds, seconds};
}
inline WaitAwaiter nextFrame() {
    return {Routine::WaitKind::NextFrame, 0};
}
inline WaitAwaiter nextPhysicsStep() {
    return {Routine::WaitKind::NextPhysicsStep, 0};
}
// Checked once a frame, after the frame hooks.
inline UntilAwaiter waitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

// Identifies a started routine, for stopping it early.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace pb
