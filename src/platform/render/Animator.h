#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/LiveList.h"

namespace pb {

// Plays an AnimatorController on its object: one state at a time, moving
// between states when a transition's conditions hold. Advanced once a frame
// by the render system (after the frame hooks and routines). Disabling the
// component pauses it where it is.
class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(ControllerRef controller) : controller_(std::move(controller)) {}
    ~Animator() override;
    void onEnable() override;
    void onDisable() override;

    // A new controller starts from its default state with its default
    // parameter values.
    void setController(ControllerRef controller);
    const ControllerRef& controller() const { return controller_; }

    float speed = 1;               // 0 holds the current pose
    bool useUnscaledTime = false;  // keeps playing while the game is frozen

    // Unknown names (or a parameter of another type) are logged and ignored.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // Goes to the state now, from its start (or a fraction of its length).
    void play(std::string_view state, float normalizedTime = 0);
    const std::string& currentState() const;
    bool isInState(std::string_view state) const { return currentState() == state; }
    // Time in the current state as a fraction of its clip's length; keeps
    // growing past 1 (loops count up).
    float normalizedTime() const;

    // Called for every clip event, after the listeners on the object.
    std::function<void(const AnimationClip::Event&)> onEvent;

    // One step of `dt` seconds (the render system calls this).
    void advance(float dt);
    static void advanceAll(float scaledDt, float unscaledDt);

  private:
    void ensureValues();
    void enter(int state, double time);
    bool conditionsHold(const AnimatorController::Transition& t) const;
    bool exitTimeReached(const AnimatorController::Transition& t, double prev) const;
    // The parameter's index, values ready; -1 (logged) when there is none.
    int parameter(std::string_view name);
    float stateLength() const;

    ControllerRef controller_;
    std::vector<float> values_;
    int current_ = -1;          // -1: not entered yet
    double time_ = 0;           // seconds in the current state
    bool includeStart_ = true;  // events at the state's very start are still due
    bool needsBind_ = true;
    ClipSampler sampler_;
    int liveIndex_ = -1;
    using List = LiveList<Animator, &Animator::liveIndex_>;
    friend List;
    static List& animators();
};

}  // namespace pb
