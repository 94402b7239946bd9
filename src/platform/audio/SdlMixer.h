#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Limiter.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullMixer.h"

struct Mix_Chunk;

namespace pb {

class ClipBank;

// Sources on SDL2_mixer channels. Music and effects alike are chunks on
// channels, so every source behaves the same; channels are added when all are
// busy. The device runs in floats, so the channels add up without clipping,
// and a Limiter on the finished mix (SDL_mixer's post-mix hook) keeps it at or
// below -1 dBFS however many sounds meet. A source asked to play while its clip is still being
// rendered counts as playing and starts when the clip arrives (advance() checks every frame). When
// no audio device can be opened it writes one log line and keeps working as a NullMixer: the game
// runs the same, silently.
class SdlMixer : public Mixer {
  public:
    explicit SdlMixer(const ClipBank& bank, int channels = 64);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    AudioSourceId createSource(std::string_view clipName) override;
    AudioSourceId createSource(std::shared_ptr<const Clip> clip) override;
    void destroySource(AudioSourceId id) override;
    size_t sourceCount() const override;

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

    void setMasterVolume(float volume) override;
    float masterVolume() const override;
    void setMuted(bool muted) override;
    bool muted() const override;

    void advance(double realSeconds) override;
    bool hasDevice() const override { return device_; }
    int channelCount() const { return static_cast<int>(owner_.size()); }

  private:
    struct Chunk {
        std::shared_ptr<const Clip> clip;
        std::vector<uint8_t> converted;  // only when the device format differs
        Mix_Chunk* chunk = nullptr;
    };
    struct Source {
        std::string name;  // catalogue clip, resolved at play (it may still be loading)
        std::shared_ptr<const Clip> clip;
        double length = 0.0;
        float volume = 1.0f;
        bool loop = false;
        int channel = -1;
        // Kept here: SDL_mixer marks a pause with a tick count, which reads as
        // "not paused" within the first millisecond after start-up.
        bool paused = false;
        bool pending = false;  // asked to play before its clip was loaded
        double waited = 0.0;   // seconds since that request
    };
    // A one-shot that waited longer than this for its clip is not played.
    static constexpr double kLateOneShotSeconds = 0.25;

    Source* find(AudioSourceId id);
    const Source* find(AudioSourceId id) const;
    int ownedChannel(AudioSourceId id) const;
    void start(AudioSourceId id, Source& s);
    Mix_Chunk* chunkFor(const std::shared_ptr<const Clip>& clip);
    int mixVolume(float volume) const;
    // SDL_mixer's post-mix hook, on the audio thread.
    static void postMix(void* self, uint8_t* stream, int bytes);
    void applyVolumes();

    const ClipBank& bank_;
    bool device_ = false;
    NullMixer silent_;  // the whole state when there is no device
    std::map<AudioSourceId, Source> sources_;
    std::map<const Clip*, Chunk> chunks_;
    std::vector<AudioSourceId> owner_;  // per channel: the source that last played on it
    AudioSourceId nextId_ = 1;
    float master_ = 1.0f;
    bool muted_ = false;
    int deviceRate_ = 0;
    uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;
    std::unique_ptr<Limiter> limiter_;  // touched only by the audio thread once open
};

}  // namespace pb
