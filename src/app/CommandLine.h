#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace pb {

// Everything the command line can say, parsed and checked.
struct Options {
    enum class Command { Play, PrefsDump, Help, Version };
    struct Set {
        std::string key;
        PreferenceStore::Value value;
    };

    Command command = Command::Play;
    bool headless = false;
    std::optional<uint64_t> frames;  // --frames, or --seconds x 60
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::vector<Set> sets;
    std::string scene;
    bool autoplay = false;
    std::string inputScript;
    std::string recordScript;
    std::string screenshot;
    std::string stateFile;
    std::string lang;  // "", "en" or "ru"
    bool offline = false;
    std::string adResult;  // "", "finished", "skipped" or "failed"
    int windowW = 0, windowH = 0;
    bool fullscreen = false;
    bool mute = false;
    bool physicsDebug = false;
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: print it and exit with status 2
};

// The bounds of the numbers: a run of at most a week of play, a window from
// a small phone's to an 8K screen.
inline constexpr double kMaxRunSeconds = 7 * 24 * 3600;
inline constexpr uint64_t kMaxRunFrames = 7 * 24 * 3600 * 60;
inline constexpr int kMinWindowW = 320, kMinWindowH = 180;
inline constexpr int kMaxWindowW = 7680, kMaxWindowH = 4320;

// Reads and checks every argument: numbers within their bounds, texts valid
// UTF-8, and every path usable before the game starts (the input script
// readable and well formed, the files to write in folders that take them,
// the data folder one the game can use or make). The first fault is the one
// line of `error`.
ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace pb
