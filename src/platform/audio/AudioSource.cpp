/*
 * Passes each call on to the mixer of the current audio system, under the id that onCreate()
 * obtained. The mixer is looked up anew each time instead of being stored, so a source that
 * outlives the system finds null and does nothing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"

namespace pb {

Mixer* AudioSource::mixer() const {
    AudioSystem* s = AudioSystem::current();
    return s ? &s->mixer() : nullptr;
}

void AudioSource::onCreate() {
    if (Mixer* m = mixer()) {
        // Volume and loop are handed over here; afterwards setVolume() keeps field and mixer in
        // step.
        id_ = m->createSource(clip);
        m->setVolume(id_, volume);
        m->setLoop(id_, loop);
    }
}

void AudioSource::onDestroy() {
    if (Mixer* m = mixer()) m->destroySource(id_);
    id_ = kNoAudioSource;
}

void AudioSource::play() {
    if (Mixer* m = mixer()) m->play(id_);
}
void AudioSource::stop() {
    if (Mixer* m = mixer()) m->stop(id_);
}
void AudioSource::pause() {
    if (Mixer* m = mixer()) m->pause(id_);
}
void AudioSource::resume() {
    if (Mixer* m = mixer()) m->resume(id_);
}
bool AudioSource::isPlaying() const {
    Mixer* m = mixer();
    return m && m->isPlaying(id_);
}
void AudioSource::setVolume(float v) {
    volume = v;
    if (Mixer* m = mixer()) m->setVolume(id_, v);
}
double AudioSource::clipLength() const {
    Mixer* m = mixer();
    return m ? m->clipLength(id_) : 0.0;
}

}  // namespace pb
