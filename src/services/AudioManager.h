#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class AudioSource;

// The one place that plays sound: every other part asks it by name. It obeys
// the "Sound" and "Music" switches on every call, lets a short effect overlap
// with itself, and pauses and resumes everything around adverts and the
// second-chance offer. One instance survives scene loads.
class AudioManager : public Component {
  public:
    struct Sound {
        std::string name;
        std::string clip;
        float volume = 1.f;
        bool loop = false;
        bool isMusic = false;
        Ref<AudioSource> source;  // made when the manager is created
    };

    std::vector<Sound> sounds;  // the catalogue, in configured order
    std::vector<const Sound*> pausedSounds;
    static inline AudioManager* instance = nullptr;

    void onCreate() override;
    void onDestroy() override;

    // Play through the live manager; nothing when there is none (tools, and
    // tests of other parts that run without the sound services).
    static void play(std::string_view name) {
        if (instance) instance->Play(name);
    }

    void Play(std::string_view name);
    void Stop(std::string_view name);
    void SetVolume(std::string_view name, float value);
    bool isPlaying(std::string_view name) const;
    void StopAllSounds();
    void StopAllMusic();
    // Stops every music track but the named ones.
    void StopMusicExcept(std::initializer_list<std::string_view> keep);
    void PauseAllSounds();
    void UnPauseAllSounds();
    void UnPauseAllInGameMusic();

    // Overlapping copies alive now (for tests and the sound board).
    size_t overlapCount() const;

  private:
    const Sound* find(std::string_view name) const;
    static bool switchOn(const Sound& s);
};

}  // namespace pb
