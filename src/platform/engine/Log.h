#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pb {

// Plain log lines at two levels. The game's texts are asserted on exactly by
// tests, so nothing is added to the text itself; the level goes to the sink.
class Log {
  public:
    enum class Level { Info, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void info(std::string_view text);
    static void error(std::string_view text);

    // Replaces where lines go (nullptr restores the standard error stream).
    static void setSink(Sink sink);
    // Silences the standard error stream (headless benchmark runs).
    static void setQuiet(bool quiet);
};

// Collects every line while it lives; for tests.
class LogCapture {
  public:
    struct Line {
        Log::Level level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    int count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    // Lines whose text starts with the prefix.
    int countPrefix(std::string_view prefix) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
};

}  // namespace pb
