#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/Mixer.h"

namespace pb {

class ClipBank;

// A mixer without a device, for headless runs, tests and machines with no
// sound card. It keeps the full state of every source on clip time, which
// advance() moves on, so the game behaves exactly as with sound: a one-shot
// ends after its clip length, a loop wraps. Lengths come from the catalogue,
// so no clip is ever rendered.
class NullMixer : public Mixer {
  public:
    explicit NullMixer(const ClipBank& bank) : bank_(&bank) {}
    // Only clips passed in directly.
    NullMixer() = default;

    AudioSourceId createSource(std::string_view clipName) override;
    AudioSourceId createSource(std::shared_ptr<const Clip> clip) override;
    void destroySource(AudioSourceId id) override;
    size_t sourceCount() const override { return sources_.size(); }

    void setVolume(AudioSourceId id, float volume) override;
    float volume(AudioSourceId id) const override;
    void setLoop(AudioSourceId id, bool loop) override;
    bool loop(AudioSourceId id) const override;

    void play(AudioSourceId id) override;
    void stop(AudioSourceId id) override;
    void pause(AudioSourceId id) override;
    void resume(AudioSourceId id) override;
    bool isPlaying(AudioSourceId id) const override;
    bool isPaused(AudioSourceId id) const override;
    double clipLength(AudioSourceId id) const override;

    void setMasterVolume(float volume) override { master_ = volume; }
    float masterVolume() const override { return master_; }
    void setMuted(bool muted) override { muted_ = muted; }
    bool muted() const override { return muted_; }

    void advance(double realSeconds) override;
    bool hasDevice() const override { return false; }

    // Seconds into the clip; 0 when stopped.
    double position(AudioSourceId id) const;

  private:
    enum class State { Stopped, Playing, Paused };
    struct Source {
        double length = 0.0;
        float volume = 1.0f;
        bool loop = false;
        State state = State::Stopped;
        double position = 0.0;
    };
    Source* find(AudioSourceId id);
    const Source* find(AudioSourceId id) const;

    const ClipBank* bank_ = nullptr;
    std::map<AudioSourceId, Source> sources_;
    AudioSourceId nextId_ = 1;
    float master_ = 1.0f;
    bool muted_ = false;
};

}  // namespace pb
