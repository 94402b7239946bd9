/*
 * Builds the state machine that animators play: parameters, states and the transitions between
 * them. States and parameters are known by their position in the order added. A transition turns
 * its state names into indices at once, so states must be added before the transitions that name
 * them, while conditions keep the parameter's name and are looked up when tested. Mistakes in
 * names are logged and leave the controller usable.
 */
#include "platform/render/AnimatorController.h"

#include "platform/engine/Log.h"

namespace pb {

using T = AnimatorController::Transition;

T& T::whenTrigger(std::string p) {
    // The same test as when(p, true); what makes a trigger reset after firing is the type of its
    // parameter, not this condition.
    conditions.push_back({std::move(p), Test::If, 0});
    return *this;
}
T& T::when(std::string p, bool value) {
    conditions.push_back({std::move(p), value ? Test::If : Test::IfNot, 0});
    return *this;
}
T& T::whenGreater(std::string p, float threshold) {
    conditions.push_back({std::move(p), Test::Greater, threshold});
    return *this;
}
T& T::whenLess(std::string p, float threshold) {
    conditions.push_back({std::move(p), Test::Less, threshold});
    return *this;
}
T& T::whenEquals(std::string p, int value) {
    // Stored as a float like the other thresholds; the animator rounds it back when comparing.
    conditions.push_back({std::move(p), Test::Equals, static_cast<float>(value)});
    return *this;
}
T& T::whenNotEqual(std::string p, int value) {
    conditions.push_back({std::move(p), Test::NotEqual, static_cast<float>(value)});
    return *this;
}
// The time is a fraction of the clip's length: 0.5 on a clip of 0.8 s means 0.4 s. Without this
// call, the conditions alone decide.
T& T::afterExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}
T& T::canTransitionToSelf(bool allowed) {
    toSelf = allowed;
    return *this;
}

AnimatorController& AnimatorController::addParameter(std::string name, ParameterType type,
                                                     float value) {
    // The first definition stays as it is, so indices and the default value do not change.
    if (parameterIndex(name) >= 0) {
        Log::error("Animator parameter defined twice: " + name);
        return *this;
    }
    parameters_.push_back({std::move(name), type, value});
    return *this;
}

AnimatorController& AnimatorController::trigger(std::string name) {
    return addParameter(std::move(name), ParameterType::Trigger, 0);
}
AnimatorController& AnimatorController::boolean(std::string name, bool v) {
    return addParameter(std::move(name), ParameterType::Bool, v ? 1.f : 0.f);
}
AnimatorController& AnimatorController::floating(std::string name, float v) {
    return addParameter(std::move(name), ParameterType::Float, v);
}
AnimatorController& AnimatorController::integer(std::string name, int v) {
    return addParameter(std::move(name), ParameterType::Int, static_cast<float>(v));
}

AnimatorController& AnimatorController::state(std::string name, ClipRef clip, float speed) {
    // A second state of the same name is dropped, along with its clip and speed.
    if (stateIndex(name) >= 0) {
        Log::error("Animator state defined twice: " + name);
        return *this;
    }
    states_.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::setDefaultState(std::string_view name) {
    int i = stateIndex(name);
    // An unknown name leaves the earlier default in place.
    if (i < 0)
        Log::error("Animator state not found: " + std::string(name));
    else
        defaultState_ = i;
    return *this;
}

// The reference returned is for chaining conditions, and stays good while more transitions are
// added.
T& AnimatorController::transition(std::string_view from, std::string_view to) {
    int f = stateIndex(from), t = stateIndex(to);
    if (f < 0) Log::error("Animator state not found: " + std::string(from));
    if (t < 0) Log::error("Animator state not found: " + std::string(to));
    transitions_.emplace_back();
    T& tr = transitions_.back();
    tr.from = f < 0 ? -2 : f;  // -2 never matches
    // State 0 merely fills the field with a valid index.
    tr.to = t < 0 ? 0 : t;
    // An unknown target disables the transition even if its source exists; otherwise it would lead
    // to state 0.
    if (t < 0) tr.from = -2;
    return tr;
}

T& AnimatorController::fromAnyState(std::string_view to) {
    int t = stateIndex(to);
    if (t < 0) Log::error("Animator state not found: " + std::string(to));
    transitions_.emplace_back();
    T& tr = transitions_.back();
    // -1 is matched in the any-state pass, whatever the current state is.
    tr.from = t < 0 ? -2 : -1;
    tr.to = t < 0 ? 0 : t;
    return tr;
}

// An exact match by linear search, giving -1 for an unknown name; the builders use that both to
// spot duplicates and to reject bad names.
int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace pb
