#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace pb {

// The error line of something that is tried again and again (a save every
// frame while the disk is full): the first failure is logged at once, later
// ones at most once a minute with how many there were, and the first success
// after them once more, so a failing disk costs a line a minute, not a frame.
class FailureLog {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kInterval{60};

    // `failing` starts each failure line ("Could not save progress to P");
    // `recovered` is the line once a try works again ("Saved progress to P again").
    FailureLog(std::string failing, std::string recovered);

    void failed(std::string_view reason, Clock::time_point now = Clock::now());
    void succeeded();
    // Failed tries since the last success.
    long failures() const { return failures_; }

  private:
    std::string failing_;
    std::string recovered_;
    long failures_ = 0;
    long unreported_ = 0;
    Clock::time_point lastLine_{};
};

}  // namespace pb
