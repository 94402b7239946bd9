#pragma once

#include <string>

#include "platform/audio/Mixer.h"
#include "platform/engine/Component.h"

namespace pb {

// One playback source on a scene object: a clip of the catalogue, a volume and
// a loop flag. Without an audio system (some tests) it keeps its settings and
// plays nothing.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    AudioSource(std::string clipName, float vol, bool loops)
        : clip(std::move(clipName)), volume(vol), loop(loops) {}

    std::string clip;
    float volume = 1.f;
    bool loop = false;

    void onCreate() override;
    void onDestroy() override;

    void play();
    void stop();
    void pause();
    void resume();
    bool isPlaying() const;
    void setVolume(float v);
    // Seconds.
    double clipLength() const;

  private:
    Mixer* mixer() const;
    AudioSourceId id_ = kNoAudioSource;
};

}  // namespace pb
