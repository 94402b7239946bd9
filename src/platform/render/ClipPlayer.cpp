/*
 * Holds named clips and plays one of them at a time. play() only records the clip and rewinds; the
 * next advance() binds it to the object, moves time on, writes the pose and delivers the events
 * passed. Enabled players sit in a shared list, which advanceAll() walks, giving each one scaled
 * or unscaled time as it asks.
 */
#include "platform/render/ClipPlayer.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace pb {

ClipPlayer::List& ClipPlayer::players() {
    static List list;
    return list;
}

ClipPlayer::~ClipPlayer() {
    players().remove(this);
}

void ClipPlayer::onEnable() {
    players().add(this);
    // Clips may still be added after the component (outside a template), so
    // the default clip starts at the next step if nothing else was played.
    autoPlayPending_ = playAutomatically;
    if (autoPlayPending_ && !defaultClip_.empty()) play();
}

void ClipPlayer::onDisable() {
    players().remove(this);
}

void ClipPlayer::advanceAll(float scaledDt, float unscaledDt) {
    players().forEach([&](ClipPlayer& p) { p.advance(p.useUnscaledTime ? unscaledDt : scaledDt); });
}

void ClipPlayer::addClip(ClipRef clip) {
    if (!clip) return;
    for (auto& c : clips_)
        if (c->name() == clip->name()) {
            // A clip of the same name takes over the slot, so names stay unique. A clip already
            // playing is held by playingClip_ and goes on unchanged until the next play().
            c = std::move(clip);
            return;
        }
    if (defaultClip_.empty()) defaultClip_ = clip->name();
    clips_.push_back(std::move(clip));
}

void ClipPlayer::setDefaultClip(std::string_view name) {
    defaultClip_ = std::string(name);
}

const ClipRef* ClipPlayer::find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name() == name) return &c;
    return nullptr;
}

float ClipPlayer::length(std::string_view name) const {
    if (const ClipRef* c = find(name)) return (*c)->length();
    Log::error("Animation clip not found: " + std::string(name));
    return 0;
}

bool ClipPlayer::play() {
    if (defaultClip_.empty()) {
        Log::error("No default animation clip on " + object().name);
        return false;
    }
    return play(defaultClip_);
}

bool ClipPlayer::play(std::string_view name) {
    const ClipRef* c = find(name);
    if (!c) {
        Log::error("Animation clip not found: " + std::string(name));
        return false;
    }
    autoPlayPending_ = false;
    current_ = std::string(name);
    playingClip_ = *c;
    bound_ = false;  // at the next step, when the whole template exists
    time_ = 0;
    playing_ = true;
    includeStart_ = true;
    return true;
}

void ClipPlayer::stop() {
    playing_ = false;
}

void ClipPlayer::advance(float dt) {
    if (autoPlayPending_ && playAutomatically && !defaultClip_.empty()) play();
    if (!playing_) return;
    if (!bound_) {
        sampler_.bind(playingClip_, object());
        bound_ = true;
    }
    double prev = time_;
    // A speed of zero or below holds time still, but the pose is still written on each step.
    if (speed > 0) time_ += static_cast<double>(dt) * speed;
    const ClipRef& clip = playingClip_;
    std::vector<AnimationClip::Event> events;
    sampler_.eventsBetween(prev, time_, includeStart_, events);
    // Only the first step after play() counts events at exactly time 0. Later steps start where
    // the last one ended, so counting their start would raise an event twice.
    includeStart_ = false;
    bool ended = !clip->loop() && time_ >= clip->length();
    sampler_.apply(sampler_.clipTime(time_));
    // Cleared before the events go out, so a listener that calls play() on the last event is not
    // stopped again.
    if (ended) playing_ = false;
    ClipSampler::deliver(object(), events, onEvent);
}

}  // namespace pb
