/*
 * Limits the log lines of a task that keeps failing: failed() logs the first failure and then
 * spaced summaries, and succeeded() logs the recovery with the total and resets both counts.
 */
#include "platform/store/FailureLog.h"

#include <utility>

#include "platform/engine/Log.h"

namespace pb {
namespace {

std::string tries(long n) {
    return std::to_string(n) + (n == 1 ? " failed try" : " failed tries");
}

}  // namespace

FailureLog::FailureLog(std::string failing, std::string recovered)
    : failing_(std::move(failing)), recovered_(std::move(recovered)) {}

void FailureLog::failed(std::string_view reason, Clock::time_point now) {
    ++failures_;
    if (failures_ == 1) {
        Log::error(failing_ + ": " + std::string(reason) + "; trying again");
        lastLine_ = now;
        return;
    }
    // The first failure had its own line and is not counted here: after failures at 0, 20 and 61
    // seconds, the line at 61 says 2 failed tries.
    ++unreported_;
    if (now - lastLine_ < kInterval) return;
    Log::error(failing_ + ": " + std::string(reason) + " (" + tries(unreported_) +
               " since the last report)");
    lastLine_ = now;
    unreported_ = 0;
}

void FailureLog::succeeded() {
    if (failures_ > 0) Log::info(recovered_ + " after " + tries(failures_));
    failures_ = 0;
    unreported_ = 0;
}

}  // namespace pb
