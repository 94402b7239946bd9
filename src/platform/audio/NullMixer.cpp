/*
 * Keeps each source as a record in a map and makes no sound. The play calls only switch a record's
 * state, and advance() moves the clip time of playing sources, wrapping loops and stopping
 * one-shots. Ids are looked up through find(), and an unknown one changes nothing and reads as
 * zero or false.
 */
#include "platform/audio/NullMixer.h"

#include <cmath>

#include "platform/audio/ClipBank.h"

namespace pb {

NullMixer::Source* NullMixer::find(AudioSourceId id) {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

const NullMixer::Source* NullMixer::find(AudioSourceId id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

AudioSourceId NullMixer::createSource(std::string_view clipName) {
    if (!bank_ || !bank_->has(clipName)) return kNoAudioSource;
    // Ids count up from 1 and are not handed out again after a destroy, so an old id doesn't reach
    // a newer source, and 0 stays free for kNoAudioSource.
    const AudioSourceId id = nextId_++;
    sources_[id].length = bank_->clipSeconds(clipName);
    return id;
}

AudioSourceId NullMixer::createSource(std::shared_ptr<const Clip> clip) {
    if (!clip) return kNoAudioSource;
    const AudioSourceId id = nextId_++;
    // Only the length is kept, not the clip.
    sources_[id].length = clip->seconds();
    return id;
}

void NullMixer::destroySource(AudioSourceId id) {
    sources_.erase(id);
}

void NullMixer::setVolume(AudioSourceId id, float volume) {
    if (auto* s = find(id)) s->volume = volume;
}

float NullMixer::volume(AudioSourceId id) const {
    const auto* s = find(id);
    return s ? s->volume : 0.0f;
}

void NullMixer::setLoop(AudioSourceId id, bool loop) {
    if (auto* s = find(id)) s->loop = loop;
}

bool NullMixer::loop(AudioSourceId id) const {
    const auto* s = find(id);
    return s && s->loop;
}

void NullMixer::play(AudioSourceId id) {
    if (auto* s = find(id)) {
        s->state = State::Playing;
        s->position = 0.0;
    }
}

void NullMixer::stop(AudioSourceId id) {
    if (auto* s = find(id)) {
        s->state = State::Stopped;
        s->position = 0.0;
    }
}

void NullMixer::pause(AudioSourceId id) {
    // Stopped sources are left alone, so a later resume() can't start one that was not playing.
    if (auto* s = find(id); s && s->state == State::Playing) s->state = State::Paused;
}

void NullMixer::resume(AudioSourceId id) {
    if (auto* s = find(id); s && s->state == State::Paused) s->state = State::Playing;
}

bool NullMixer::isPlaying(AudioSourceId id) const {
    const auto* s = find(id);
    return s && s->state == State::Playing;
}

bool NullMixer::isPaused(AudioSourceId id) const {
    const auto* s = find(id);
    return s && s->state == State::Paused;
}

double NullMixer::clipLength(AudioSourceId id) const {
    const auto* s = find(id);
    return s ? s->length : 0.0;
}

double NullMixer::position(AudioSourceId id) const {
    const auto* s = find(id);
    return s ? s->position : 0.0;
}

void NullMixer::advance(double realSeconds) {
    if (realSeconds <= 0.0) return;
    for (auto& [id, s] : sources_) {
        if (s.state != State::Playing) continue;
        s.position += realSeconds;
        if (s.position < s.length) continue;
        // The remainder keeps loops in time: a 2 s loop at 1.9 s moved on by 0.3 s lands at 0.2 s.
        // A loop of length 0 stops instead, since fmod by zero gives NaN.
        if (s.loop && s.length > 0.0) {
            s.position = std::fmod(s.position, s.length);
        } else {
            s.state = State::Stopped;
            s.position = 0.0;
        }
    }
}

}  // namespace pb
