/*
 * Calls Engine::frame until a quit is requested or the frame limit is reached, and returns how
 * many frames ran.
 */
#include "platform/engine/Loop.h"

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"

namespace pb {

uint64_t Loop::runFixed(Engine& engine, uint64_t frames) {
    uint64_t n = 0;
    while (n < frames && !engine.quitRequested()) {
        engine.frame(kFixedFrame);
        ++n;
    }
    return n;
}

uint64_t Loop::runRealTime(Engine& engine, uint64_t maxFrames) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    uint64_t n = 0;
    while (!engine.quitRequested() && (maxFrames == 0 || n < maxFrames)) {
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        // Taken before the frame runs, so the next length covers this frame's work and its sleep.
        // The first frame's length is close to zero.
        last = now;
        engine.frame(dt);
        ++n;
        int fps = engine.clock().targetFrameRate();
        if (fps > 0) {
            // Presenting with vsync usually paces us already; this keeps a
            // window without vsync from spinning a core.
            auto target = now + std::chrono::duration<double>(1.0 / fps);
            auto after = clock::now();
            // The target counts from the frame's start: at 60 fps, 6 ms of work leaves about 10.7
            // ms to sleep.
            if (after < target) std::this_thread::sleep_until(target);
        }
    }
    return n;
}

}  // namespace pb
