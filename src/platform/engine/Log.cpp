/*
 * Sends each log line to the sink if one is set, and otherwise to the standard error stream unless
 * that is silenced. The sink and the quiet switch are shared by the whole process and guarded by
 * one mutex.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>

namespace pb {
namespace {

struct LogState {
    std::mutex mutex;  // worker threads (audio rendering) may log too
    Log::Sink sink;
    bool quiet = false;
};

LogState& state() {
    static LogState s;
    return s;
}

void write(Log::Level level, std::string_view text) {
    auto& s = state();
    // Held while the sink runs, so lines arrive one at a time; a sink must not log or replace
    // itself, since this mutex cannot be locked twice by one thread.
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        s.sink(level, text);
        return;
    }
    if (s.quiet) return;
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", level == Log::Level::Error ? "ERROR " : "",
                 static_cast<int>(text.size()), text.data());
}

}  // namespace

void Log::info(std::string_view text) {
    write(Level::Info, text);
}
void Log::error(std::string_view text) {
    write(Level::Error, text);
}

void Log::setSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

void Log::setQuiet(bool quiet) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

LogCapture::LogCapture() {
    Log::setSink([this](Log::Level level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::setSink(nullptr);
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        n += l.text == text ? 1 : 0;
    return n;
}

int LogCapture::countPrefix(std::string_view prefix) const {
    int n = 0;
    for (const auto& l : lines_)
        n += std::string_view(l.text).starts_with(prefix) ? 1 : 0;
    return n;
}

}  // namespace pb
