/*
 * Runs each enabled animator through the states of a controller it shares with others and does not
 * change. advanceAll hands a time step to advance, which moves the clock, gathers the clip events
 * passed, looks for one transition to take, poses the object through the sampler and delivers the
 * events last. Every parameter, whatever its type, is a float in values_ at the controller's index
 * for it; the setters write there and the transition conditions read it. A change of state goes
 * through enter, which leaves the sampler to be bound before the next pose.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace pb {

namespace {
// Lets currentState return a reference even when there is no state to name.
const std::string kNoState;
using Type = AnimatorController::ParameterType;
}  // namespace

Animator::List& Animator::animators() {
    static List list;
    return list;
}

Animator::~Animator() {
    animators().remove(this);
}

void Animator::onEnable() {
    animators().add(this);
}

void Animator::onDisable() {
    animators().remove(this);
}

void Animator::advanceAll(float scaledDt, float unscaledDt) {
    animators().forEach([&](Animator& a) { a.advance(a.useUnscaledTime ? unscaledDt : scaledDt); });
}

void Animator::setController(ControllerRef controller) {
    controller_ = std::move(controller);
    values_.clear();
    ensureValues();
    // With no current state, the next advance enters the new controller's default state.
    current_ = -1;
    time_ = 0;
    sampler_.unbind();
    needsBind_ = true;
}

void Animator::ensureValues() {
    // A differing size means the values are not filled yet, as after construction with a
    // controller, or that the parameter list has grown; either way every value goes back to its
    // default.
    if (!controller_ || values_.size() == controller_->parameters().size()) return;
    values_.clear();
    for (const auto& p : controller_->parameters())
        values_.push_back(p.defaultValue);
}

int Animator::parameter(std::string_view name) {
    int i = controller_ ? controller_->parameterIndex(name) : -1;
    if (i < 0) {
        Log::error("Animator parameter not found: " + std::string(name));
        return -1;
    }
    ensureValues();
    return i;
}

// The trigger stays set until a transition that tests it fires or resetTrigger clears it, so it
// can wait over many steps.
void Animator::setTrigger(std::string_view name) {
    if (int i = parameter(name); i >= 0) values_[i] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    if (int i = parameter(name); i >= 0) values_[i] = 0;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameter(name); i >= 0) values_[i] = value ? 1.f : 0.f;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameter(name); i >= 0) values_[i] = value;
}

void Animator::setInteger(std::string_view name, int value) {
    if (int i = parameter(name); i >= 0) values_[i] = static_cast<float>(value);
}

bool Animator::getBool(std::string_view name) const {
    return getFloat(name) > 0.5f;
}

// Reads stay quiet about unknown names and give 0. Before the values are filled, the controller's
// default is returned.
float Animator::getFloat(std::string_view name) const {
    int i = controller_ ? controller_->parameterIndex(name) : -1;
    if (i < 0) return 0;
    if (static_cast<size_t>(i) < values_.size()) return values_[i];
    return controller_->parameters()[i].defaultValue;
}

int Animator::getInteger(std::string_view name) const {
    return static_cast<int>(std::lround(getFloat(name)));
}

bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->parameterIndex(name) >= 0;
}

void Animator::play(std::string_view state, float normalizedTime) {
    int i = controller_ ? controller_->stateIndex(state) : -1;
    if (i < 0) {
        Log::error("Animator state not found: " + std::string(state));
        return;
    }
    ensureValues();
    enter(i, 0);
    // The length is known once the state's clip is bound.
    sampler_.bind(controller_->states()[i].clip, object());
    needsBind_ = false;
    // Starting at 0.5 in a clip of 0.8 s sets the time to 0.4 s; a state without a clip has length
    // 0 and starts at 0.
    time_ = normalizedTime * stateLength();
}

const std::string& Animator::currentState() const {
    if (!controller_ || controller_->states().empty()) return kNoState;
    // Before the first step, the state about to be entered is already reported.
    int i = current_ < 0 ? controller_->defaultState() : current_;
    return controller_->states()[i].name;
}

float Animator::stateLength() const {
    if (!controller_ || current_ < 0) return 0;
    const ClipRef& c = controller_->states()[current_].clip;
    return c ? c->length() : 0.f;
}

float Animator::normalizedTime() const {
    float len = stateLength();
    // A state without length counts as played to its end.
    return len > 0 ? static_cast<float>(time_ / len) : 1.f;
}

void Animator::enter(int state, double time) {
    current_ = state;
    time_ = time;
    includeStart_ = true;
    // Bound at the next step, so that children made after the animator (in the
    // same template) are found.
    needsBind_ = true;
}

// True for an empty list, so a transition may depend on its exit time alone. A condition on an
// unknown parameter fails. values_ must be filled before this, which advance sees to.
bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    using Test = AnimatorController::Test;
    for (const auto& c : t.conditions) {
        int i = controller_->parameterIndex(c.parameter);
        if (i < 0) return false;
        float v = values_[i];
        bool ok = false;
        switch (c.test) {
            case Test::If:
                ok = v > 0.5f;
                break;
            case Test::IfNot:
                ok = v <= 0.5f;
                break;
            case Test::Greater:
                ok = v > c.threshold;
                break;
            case Test::Less:
                ok = v < c.threshold;
                break;
            case Test::Equals:
                // Integers are kept as floats, so both sides are rounded before comparing.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case Test::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exitTimeReached(const AnimatorController::Transition& t, double prev) const {
    if (!t.hasExitTime) return true;
    double len = stateLength();
    // Without a length there is nothing to wait for, so the exit time counts as reached.
    if (len <= 0) return true;
    double n = time_ / len, p = prev / len, e = t.exitTime;
    const ClipRef& clip = controller_->states()[current_].clip;
    // Time is not wrapped at the loop's end, so an exit time of 2 on a looping clip means after
    // two loops and is handled by the plain comparison at the end.
    if (clip && clip->loop() && e < 1) {
        // A looping state passes the exit point once per loop: points k + e in
        // (p, n], or [p, n] on the state's first step.
        if (std::floor(n - e) > std::floor(p - e)) return true;
        return includeStart_ && p >= e && std::floor(p - e) == p - e;
    }
    // Once reached this stays true, so a transition whose conditions come later can still fire.
    return n >= e;
}

void Animator::advance(float dt) {
    if (!controller_ || controller_->states().empty()) return;
    ensureValues();
    if (current_ < 0) enter(controller_->defaultState(), 0);
    if (needsBind_) {
        sampler_.bind(controller_->states()[current_].clip, object());
        needsBind_ = false;
    }

    double prev = time_;
    float rate = speed * controller_->states()[current_].speed;
    // A zero or negative rate holds the time where it is; conditions are still tested.
    if (rate > 0) time_ += static_cast<double>(dt) * rate;

    // Gathered before the transitions are tested, so the events of a state being left in this step
    // are still delivered.
    std::vector<AnimationClip::Event> events;
    if (time_ > prev || includeStart_) sampler_.eventsBetween(prev, time_, includeStart_, events);

    // Transitions from any state first, then those of the current state; at
    // most one a step.
    const AnimatorController::Transition* fire = nullptr;
    // Within each pass the transition added first wins.
    for (int pass = 0; pass < 2 && !fire; ++pass)
        for (const auto& t : controller_->transitions()) {
            if (pass == 0 ? t.from != -1 : t.from != current_) continue;
            // Without this, an any-state transition whose conditions keep holding would restart
            // its own target at every step.
            if (pass == 0 && t.to == current_ && !t.toSelf) continue;
            if (conditionsHold(t) && exitTimeReached(t, prev)) {
                fire = &t;
                break;
            }
        }
    // Must come before enter below, which sets it again for the new state.
    includeStart_ = false;
    if (fire) {
        // The state being left lands on its pose at this moment (the end of a
        // fade that left by exit time), then the new one takes over.
        sampler_.apply(sampler_.clipTime(time_));
        // Only triggers are used up; a bool or number that let the transition fire keeps its
        // value. The indices are valid because conditionsHold has just found each parameter.
        for (const auto& c : fire->conditions) {
            int i = controller_->parameterIndex(c.parameter);
            if (controller_->parameters()[i].type == Type::Trigger) values_[i] = 0;
        }
        // The new state starts at 0; time left over from this step is not carried into it.
        enter(fire->to, 0);
        sampler_.bind(controller_->states()[current_].clip, object());
        needsBind_ = false;
    }
    sampler_.apply(sampler_.clipTime(time_));
    // Comes last so that a listener calling play or a setter finds the step finished and cannot
    // disturb it.
    ClipSampler::deliver(object(), events, onEvent);
}

}  // namespace pb
