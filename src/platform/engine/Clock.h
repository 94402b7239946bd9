#pragma once

#include <cstdint>

namespace pb {

// The one game clock. Game code never reads wall-clock time: it reads this.
class Clock {
  public:
    static constexpr float kDefaultStep = 0.02f;  // physics step length, game seconds
    static constexpr int kMaxStepsPerFrame = 8;
    static constexpr float kMaxFrameTime = 0.1f;  // longer real frames are cut (no spiral)

    // Game seconds since the engine started; stops while the time scale is 0.
    double time() const { return time_; }
    // Scaled length of this frame, or the physics step length inside a physics step.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Real seconds since the engine started (headless: 1/60 per frame).
    double realTime() const { return realTime_; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t physicsStepCount() const { return physicsSteps_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s < 0 ? 0 : s; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Pausing: time scale 0 and the step length scaled with it, so no physics
    // step is taken. Slow motion follows the same rule with a scale in (0, 1).
    void freeze() { setScaleAndStep(0.f); }
    void unfreeze() { setScaleAndStep(1.f); }
    void setScaleAndStep(float scale) {
        setTimeScale(scale);
        setFixedDeltaTime(kDefaultStep * timeScale_);
    }
    bool frozen() const { return timeScale_ == 0.f; }

  private:
    friend class Engine;
    void beginFrame(double realDt);

    double time_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double realTime_ = 0;
    uint64_t frameCount_ = 0;
    uint64_t physicsSteps_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = kDefaultStep;
    int targetFrameRate_ = 60;
    double accumulator_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace pb
