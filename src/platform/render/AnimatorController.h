#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/AnimationClip.h"

namespace pb {

// A state machine of clips, built in code by the content and shared by every
// Animator that uses it: states (a clip with a speed), parameters (trigger,
// bool, float, int) and transitions between states, or from any state, that
// fire on conditions, with or without an exit time.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->trigger("DARK");
//   c->state("Open", openClip);          // the first state is the default
//   c->state("Idle", nullptr);           // a state may hold no clip
//   c->state("Dark", darkClip);
//   c->transition("Open", "Idle").afterExitTime(1);
//   c->fromAnyState("Dark").whenTrigger("DARK");
class AnimatorController {
  public:
    enum class ParameterType { Trigger, Bool, Float, Int };
    struct Parameter {
        std::string name;
        ParameterType type;
        float defaultValue = 0;  // bools and triggers: 0 or 1
    };
    struct State {
        std::string name;
        ClipRef clip;
        float speed = 1;
    };
    enum class Test { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        std::string parameter;
        Test test = Test::If;
        float threshold = 0;
    };
    class Transition {
      public:
        // All conditions must hold. Triggers used by a transition that fires
        // are consumed.
        Transition& whenTrigger(std::string parameter);
        Transition& when(std::string parameter, bool value);
        Transition& whenGreater(std::string parameter, float threshold);
        Transition& whenLess(std::string parameter, float threshold);
        Transition& whenEquals(std::string parameter, int value);
        Transition& whenNotEqual(std::string parameter, int value);
        // Fires only once the source state's clip has played this fraction of
        // its length (for a looping clip below 1: at that point of each loop).
        Transition& afterExitTime(float normalizedTime);
        // For transitions from any state: may restart the state it leads to.
        Transition& canTransitionToSelf(bool allowed);

        int from = -1;  // -1: from any state; -2: broken (named an unknown state), never fires
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        bool toSelf = false;
    };

    AnimatorController& trigger(std::string name);
    AnimatorController& boolean(std::string name, bool defaultValue = false);
    AnimatorController& floating(std::string name, float defaultValue = 0);
    AnimatorController& integer(std::string name, int defaultValue = 0);

    // The first state added is the default one until setDefaultState.
    AnimatorController& state(std::string name, ClipRef clip, float speed = 1);
    AnimatorController& setDefaultState(std::string_view name);
    // Unknown state names are logged and give a transition that never fires.
    Transition& transition(std::string_view from, std::string_view to);
    Transition& fromAnyState(std::string_view to);

    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;
    const std::vector<State>& states() const { return states_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::deque<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

  private:
    AnimatorController& addParameter(std::string name, ParameterType type, float value);
    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    std::deque<Transition> transitions_;  // a deque, so the builders stay valid
    int defaultState_ = 0;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace pb
