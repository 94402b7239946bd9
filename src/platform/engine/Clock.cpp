/*
 * Advances game and real time by one frame, cut to 0.1 s, and banks the scaled part for physics
 * steps.
 */
#include "platform/engine/Clock.h"

#include <algorithm>

namespace pb {

void Clock::beginFrame(double realDt) {
    double dt = std::clamp(realDt, 0.0, static_cast<double>(kMaxFrameTime));
    unscaledDeltaTime_ = static_cast<float>(dt);
    deltaTime_ = static_cast<float>(dt * timeScale_);
    time_ += dt * timeScale_;
    realTime_ += dt;
    accumulator_ += dt * timeScale_;
    ++frameCount_;
}

}  // namespace pb
