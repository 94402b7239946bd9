#pragma once

#include <cstdint>

namespace pb {

class Engine;

// Drives Engine::frame. Headless runs and tests use fixed frames of exactly
// 1/60 s, so a run repeats exactly; windowed play follows the real clock.
class Loop {
  public:
    static constexpr double kFixedFrame = 1.0 / 60.0;

    // Runs `frames` fixed frames, or fewer if the game asks to quit.
    static uint64_t runFixed(Engine& engine, uint64_t frames);
    // Runs at the clock's target frame rate until the game asks to quit or
    // `maxFrames` (0: no limit) have run.
    static uint64_t runRealTime(Engine& engine, uint64_t maxFrames = 0);
};

}  // namespace pb
