#include "services/AudioManager.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "prefs/PrefKeys.h"

namespace pb {

void AudioManager::onCreate() {
    if (instance && instance != this) {
        scene().destroy(&object());
        return;
    }
    instance = this;
    object().dontDestroyOnLoad();
    for (Sound& s : sounds) {
        s.source = &object().add<AudioSource>(s.clip, s.volume, s.loop);
    }
    Play("MainTheme");
}

void AudioManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

const AudioManager::Sound* AudioManager::find(std::string_view name) const {
    for (const Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

bool AudioManager::switchOn(const Sound& s) {
    // Read every time, so the settings window takes effect at the next call.
    return (s.isMusic ? keys::Music : keys::Sound).get() == keys::kOn;
}

void AudioManager::Play(std::string_view name) {
    const Sound* s = find(name);
    if (!s || !switchOn(*s)) return;
    AudioSource* own = s->source.get();
    if (!own) return;
    if (!own->isPlaying() || s->loop) {
        own->play();
        return;
    }
    // The own source is busy with a short effect: a temporary copy plays it
    // again and is removed by a timed destruction once it must have ended.
    AudioSource& copy = object().add<AudioSource>(s->clip, s->volume, false);
    copy.play();
    scene().destroy(&copy, static_cast<float>(copy.clipLength()) + 1.f);
}

void AudioManager::Stop(std::string_view name) {
    if (const Sound* s = find(name))
        if (AudioSource* src = s->source.get()) src->stop();
}

void AudioManager::SetVolume(std::string_view name, float value) {
    const Sound* s = find(name);
    if (!s || !switchOn(*s)) return;
    if (AudioSource* src = s->source.get()) src->setVolume(value);
}

bool AudioManager::isPlaying(std::string_view name) const {
    const Sound* s = find(name);
    AudioSource* src = s ? s->source.get() : nullptr;
    return src && src->isPlaying();
}

void AudioManager::StopAllSounds() {
    for (Sound& s : sounds)
        if (AudioSource* src = s.source.get(); src && src->isPlaying()) src->stop();
}

void AudioManager::StopAllMusic() {
    for (Sound& s : sounds)
        if (AudioSource* src = s.source.get(); src && s.isMusic) src->stop();
}

void AudioManager::StopMusicExcept(std::initializer_list<std::string_view> keep) {
    for (Sound& s : sounds) {
        if (!s.isMusic) continue;
        if (std::find(keep.begin(), keep.end(), s.name) != keep.end()) continue;
        if (AudioSource* src = s.source.get()) src->stop();
    }
}

void AudioManager::PauseAllSounds() {
    // A pause over a pause (an advert shown over the second-chance panel)
    // keeps what the first one paused, so that one resume brings it all back.
    std::vector<const Sound*> stillPaused;
    for (const Sound* s : pausedSounds)
        if (AudioSource* src = s->source.get(); src && !src->isPlaying()) stillPaused.push_back(s);
    pausedSounds = std::move(stillPaused);
    for (Sound& s : sounds)
        if (AudioSource* src = s.source.get(); src && src->isPlaying()) {
            pausedSounds.push_back(&s);
            src->pause();
        }
}

void AudioManager::UnPauseAllSounds() {
    for (const Sound* s : pausedSounds)
        if (AudioSource* src = s->source.get()) src->resume();
}

void AudioManager::UnPauseAllInGameMusic() {
    Play(keys::currentLevel.get() > 20 ? "BackGroundCountrySide" : "BackGroundCity");
    Play("BackGroundCity+");
}

size_t AudioManager::overlapCount() const {
    return object().getAll<AudioSource>().size() - sounds.size();
}

}  // namespace pb
