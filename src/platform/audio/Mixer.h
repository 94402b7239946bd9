#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/Clip.h"

namespace pb {

using AudioSourceId = uint32_t;
constexpr AudioSourceId kNoAudioSource = 0;

// Audio sources over rendered clips: what the game's sound manager drives.
// A source plays one clip at its own volume, looping or not; overlapping
// copies of one sound are separate sources. Calls with an unknown or destroyed
// id do nothing and read as stopped.
class Mixer {
  public:
    virtual ~Mixer() = default;

    // A source for the named catalogue clip; kNoAudioSource when the name is unknown.
    virtual AudioSourceId createSource(std::string_view clipName) = 0;
    virtual AudioSourceId createSource(std::shared_ptr<const Clip> clip) = 0;
    virtual void destroySource(AudioSourceId id) = 0;
    virtual size_t sourceCount() const = 0;

    virtual void setVolume(AudioSourceId id, float volume) = 0;  // 0..1
    virtual float volume(AudioSourceId id) const = 0;
    // Takes effect at the next play().
    virtual void setLoop(AudioSourceId id, bool loop) = 0;
    virtual bool loop(AudioSourceId id) const = 0;

    // Starts from the beginning, also when the source is already playing or paused.
    virtual void play(AudioSourceId id) = 0;
    virtual void stop(AudioSourceId id) = 0;
    // Pauses a playing source; resume() continues it where it was.
    virtual void pause(AudioSourceId id) = 0;
    virtual void resume(AudioSourceId id) = 0;
    // A paused source is not playing.
    virtual bool isPlaying(AudioSourceId id) const = 0;
    virtual bool isPaused(AudioSourceId id) const = 0;
    // Seconds; 0 for an unknown id.
    virtual double clipLength(AudioSourceId id) const = 0;

    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool muted() const = 0;

    // Real (unscaled) seconds since the last call, once a frame. Sources that
    // are not driven by a device advance their clip time by it.
    virtual void advance(double realSeconds) = 0;
    // Whether sound reaches a speaker.
    virtual bool hasDevice() const = 0;
};

}  // namespace pb
