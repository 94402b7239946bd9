#pragma once

#include <string>

namespace pb {

// Keeps two copies of the game from writing the same file: a lock file beside
// it, held with flock() for as long as this object lives. The kernel lets go of
// the lock when the process ends in any way, so a crash never leaves a stale
// lock behind, and the file itself is never removed (removing it would let two
// processes hold "the" lock on two different files).
class InstanceLock {
  public:
    enum class State { Held, HeldElsewhere, Failed };

    explicit InstanceLock(const std::string& path);
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    // Why the lock could not be taken, when Failed.
    const std::string& error() const { return error_; }

  private:
    void release();

    int fd_ = -1;
    State state_ = State::Failed;
    std::string error_;
};

}  // namespace pb
