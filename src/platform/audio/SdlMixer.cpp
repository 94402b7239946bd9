/*
 * Plays sources on SDL_mixer channels, or hands the calls to a silent NullMixer when no device
 * could be opened. SDL_mixer gives a channel to another sound once the first has ended, so owner_
 * records who started last on each, and a source may touch its channel only while that record
 * still names it. play() fetches the clip and start() puts it on a free channel as a chunk in the
 * device's format. A source whose clip isn't ready stays pending, and advance() tries again. The
 * finished mix goes through the limiter in postMix().
 */
#include "platform/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/ClipBank.h"
#include "platform/audio/Synth.h"
#include "platform/engine/Log.h"

namespace pb {

SdlMixer::SdlMixer(const ClipBank& bank, int channels) : bank_(bank), silent_(bank) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("AUDIO OFF: no audio device (") + SDL_GetError() +
                  "), playing silently");
        return;
    }
    // Mono at the synthesiser's rate, in floats: SDL_mixer adds the channels
    // up without clipping, and the limiter brings the sum under the ceiling
    // before the device gets it.
    if (Mix_OpenAudio(Synth::kSampleRate, AUDIO_F32SYS, 1, 1024) != 0) {
        Log::info(std::string("AUDIO OFF: no audio device (") + Mix_GetError() +
                  "), playing silently");
        // Undone here because the destructor returns early when device_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int rate = 0, chans = 0;
    Uint16 format = 0;
    // The device may run with other values than those asked for. chunkFor() converts clips to what
    // is read here, and postMix() interprets the stream by it.
    Mix_QuerySpec(&rate, &format, &chans);
    deviceRate_ = rate;
    deviceFormat_ = format;
    deviceChannels_ = chans;
    device_ = true;
    // SDL_mixer returns the number of channels it really has, and owner_ needs one entry for each.
    owner_.assign(static_cast<size_t>(Mix_AllocateChannels(std::max(1, channels))), kNoAudioSource);
    limiter_ = std::make_unique<Limiter>(rate);
    // Set last, because from here on the audio thread can call postMix(), which uses the limiter
    // and the device fields.
    Mix_SetPostMix(&SdlMixer::postMix, this);
}

// Runs on the audio thread and changes the stream in place. The limiter counts frames, not bytes:
// 4096 bytes of mono float are 1024 frames. A stream in neither of the two formats is left as it
// is.
void SdlMixer::postMix(void* self, Uint8* stream, int bytes) {
    auto* m = static_cast<SdlMixer*>(self);
    const int chans = std::max(1, m->deviceChannels_);
    if (m->deviceFormat_ == AUDIO_F32SYS) {
        const auto frames = static_cast<size_t>(bytes) / (sizeof(float) * chans);
        m->limiter_->process(reinterpret_cast<float*>(stream), frames, chans);
    } else if (m->deviceFormat_ == AUDIO_S16SYS) {
        const auto frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * chans);
        m->limiter_->process(reinterpret_cast<int16_t*>(stream), frames, chans);
    }
}

SdlMixer::~SdlMixer() {
    if (!device_) return;
    // The order matters: first the callback goes, so the audio thread no longer enters this
    // object, then the channels stop, so nothing plays from a chunk that is about to be freed. The
    // chunks are freed before the audio is closed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlMixer::Source* SdlMixer::find(AudioSourceId id) {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

const SdlMixer::Source* SdlMixer::find(AudioSourceId id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

// The channel this source may still control, or -1. If A ended on channel 3 and B was started
// there, owner_[3] holds B's id, so a late stop or volume change on A doesn't hit B. The channel
// of a sound that has ended is still returned until another takes it, so callers that need to know
// whether it sounds also ask Mix_Playing.
int SdlMixer::ownedChannel(AudioSourceId id) const {
    const auto* s = find(id);
    if (!s || s->channel < 0 || s->channel >= static_cast<int>(owner_.size())) return -1;
    return owner_[static_cast<size_t>(s->channel)] == id ? s->channel : -1;
}

int SdlMixer::mixVolume(float volume) const {
    if (muted_) return 0;
    // MIX_MAX_VOLUME is 128, so a volume of 0.5 under a master of 0.5 gives 32. The lower bound
    // matters because Mix_Volume takes a negative value as a query and changes nothing.
    return std::clamp(static_cast<int>(std::lround(volume * master_ * MIX_MAX_VOLUME)), 0,
                      MIX_MAX_VOLUME);
}

void SdlMixer::applyVolumes() {
    for (const auto& [id, s] : sources_)
        if (int ch = ownedChannel(id); ch >= 0) Mix_Volume(ch, mixVolume(s.volume));
}

// Chunks are cached by the clip's address and kept until the mixer is destroyed. The clip is
// stored beside its chunk, because the key is its address and the chunk may read its samples
// directly. Returns null for an empty clip or a failed conversion.
Mix_Chunk* SdlMixer::chunkFor(const std::shared_ptr<const Clip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    Chunk c;
    c.clip = clip;
    const auto bytes = static_cast<Uint32>(clip->samples.size() * sizeof(int16_t));
    if (bytes == 0) return nullptr;
    if (deviceRate_ == clip->sampleRate && deviceFormat_ == AUDIO_S16SYS && deviceChannels_ == 1) {
        // The clip already has the device's format, so its samples are used in place.
        // Mix_QuickLoad_RAW doesn't copy them; the cast only satisfies its signature.
        auto* data = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples.data()));
        c.chunk = Mix_QuickLoad_RAW(data, bytes);
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, deviceFormat_,
                              static_cast<Uint8>(deviceChannels_), deviceRate_) < 0)
            return nullptr;
        cvt.len = static_cast<int>(bytes);
        // SDL converts in place, so the buffer must have room for the largest stage of the
        // conversion, which is len_mult times the input.
        c.converted.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(c.converted.data(), clip->samples.data(), bytes);
        cvt.buf = c.converted.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
        c.chunk = Mix_QuickLoad_RAW(c.converted.data(),
                                    static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
    }
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    // The chunk points into c.converted, so c is moved into the map rather than copied, which
    // would leave the chunk pointing at the old buffer.
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

AudioSourceId SdlMixer::createSource(std::string_view clipName) {
    if (!device_) return silent_.createSource(clipName);
    if (!bank_.has(clipName)) return kNoAudioSource;
    const AudioSourceId id = nextId_++;
    Source& s = sources_[id];
    // The clip itself is fetched on the first play(); until then the name and length are enough.
    s.name = std::string(clipName);
    s.length = bank_.clipSeconds(clipName);
    return id;
}

AudioSourceId SdlMixer::createSource(std::shared_ptr<const Clip> clip) {
    if (!device_) return silent_.createSource(std::move(clip));
    if (!clip) return kNoAudioSource;
    const AudioSourceId id = nextId_++;
    Source& s = sources_[id];
    s.name = clip->name;
    s.length = clip->seconds();
    s.clip = std::move(clip);
    return id;
}

void SdlMixer::destroySource(AudioSourceId id) {
    if (!device_) return silent_.destroySource(id);
    // Must come before the erase: without its record the source no longer finds its channel, and
    // the sound would play on.
    stop(id);
    sources_.erase(id);
}

size_t SdlMixer::sourceCount() const {
    return device_ ? sources_.size() : silent_.sourceCount();
}

void SdlMixer::setVolume(AudioSourceId id, float volume) {
    if (!device_) return silent_.setVolume(id, volume);
    if (auto* s = find(id)) {
        s->volume = volume;
        if (int ch = ownedChannel(id); ch >= 0) Mix_Volume(ch, mixVolume(volume));
    }
}

float SdlMixer::volume(AudioSourceId id) const {
    if (!device_) return silent_.volume(id);
    const auto* s = find(id);
    return s ? s->volume : 0.0f;
}

void SdlMixer::setLoop(AudioSourceId id, bool loop) {
    if (!device_) return silent_.setLoop(id, loop);
    // A sound already on a channel keeps the loop setting it was started with; a pending one still
    // picks up the change, since start() reads it.
    if (auto* s = find(id)) s->loop = loop;
}

bool SdlMixer::loop(AudioSourceId id) const {
    if (!device_) return silent_.loop(id);
    const auto* s = find(id);
    return s && s->loop;
}

void SdlMixer::play(AudioSourceId id) {
    if (!device_) return silent_.play(id);
    Source* s = find(id);
    if (!s) return;
    // A restart replaces the running copy; otherwise both would sound and the first would have no
    // source to stop it.
    if (int ch = ownedChannel(id); ch >= 0) Mix_HaltChannel(ch);
    s->channel = -1;
    s->paused = false;
    s->pending = false;
    if (!s->clip) s->clip = bank_.clip(s->name);
    if (!s->clip) {
        // Still being rendered at start-up: it starts as soon as it arrives.
        s->pending = true;
        s->waited = 0.0;
        return;
    }
    start(id, *s);
}

// Expects s.channel to be -1, as play() leaves it. When there is no chunk or no channel it stays
// so, and the source reads as stopped.
void SdlMixer::start(AudioSourceId id, Source& s) {
    Mix_Chunk* chunk = chunkFor(s.clip);
    if (!chunk) return;
    // The first -1 asks for any free channel; as a loop count, -1 repeats without end and 0 plays
    // once.
    int ch = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
    if (ch < 0) {
        // Every channel is busy: grow instead of cutting a sound off.
        const int grown = Mix_AllocateChannels(static_cast<int>(owner_.size()) * 2);
        // 16 channels become 32, and the new entries have no owner yet.
        owner_.resize(static_cast<size_t>(grown), kNoAudioSource);
        ch = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
        if (ch < 0) return;
    }
    // A channel keeps the volume its last sound left, so it is set at every start.
    Mix_Volume(ch, mixVolume(s.volume));
    owner_[static_cast<size_t>(ch)] = id;
    s.channel = ch;
}

void SdlMixer::stop(AudioSourceId id) {
    if (!device_) return silent_.stop(id);
    if (int ch = ownedChannel(id); ch >= 0) {
        Mix_HaltChannel(ch);
        owner_[static_cast<size_t>(ch)] = kNoAudioSource;
    }
    // Also done without a channel: clearing pending keeps advance() from starting a source that
    // was stopped while its clip was still awaited.
    if (auto* s = find(id)) {
        s->channel = -1;
        s->paused = false;
        s->pending = false;
    }
}

void SdlMixer::pause(AudioSourceId id) {
    if (!device_) return silent_.pause(id);
    Source* s = find(id);
    if (!s || s->paused) return;
    // A pending source has no channel to pause; the flag alone holds it back in advance().
    if (s->pending) {
        s->paused = true;
    } else if (int ch = ownedChannel(id); ch >= 0 && Mix_Playing(ch)) {
        Mix_Pause(ch);
        s->paused = true;
    }
}

void SdlMixer::resume(AudioSourceId id) {
    if (!device_) return silent_.resume(id);
    Source* s = find(id);
    if (!s || !s->paused) return;
    if (s->pending) {
        s->paused = false;
    } else if (int ch = ownedChannel(id); ch >= 0) {
        Mix_Resume(ch);
        s->paused = false;
    }
}

bool SdlMixer::isPlaying(AudioSourceId id) const {
    if (!device_) return silent_.isPlaying(id);
    const Source* s = find(id);
    // The paused flag is tested first because Mix_Playing still counts a paused channel as
    // playing.
    if (!s || s->paused) return false;
    // Waiting for the clip counts as playing, so the caller doesn't take the sound for finished
    // and start it again.
    if (s->pending) return true;
    const int ch = ownedChannel(id);
    return ch >= 0 && Mix_Playing(ch);
}

bool SdlMixer::isPaused(AudioSourceId id) const {
    if (!device_) return silent_.isPaused(id);
    const Source* s = find(id);
    if (!s || !s->paused) return false;
    if (s->pending) return true;
    const int ch = ownedChannel(id);
    // Mix_Playing is also true for a paused channel, and false once the channel has been halted.
    return ch >= 0 && Mix_Playing(ch);
}

double SdlMixer::clipLength(AudioSourceId id) const {
    if (!device_) return silent_.clipLength(id);
    const auto* s = find(id);
    return s ? s->length : 0.0;
}

void SdlMixer::setMasterVolume(float volume) {
    if (!device_) return silent_.setMasterVolume(volume);
    master_ = volume;
    applyVolumes();
}

float SdlMixer::masterVolume() const {
    return device_ ? master_ : silent_.masterVolume();
}

void SdlMixer::setMuted(bool muted) {
    if (!device_) return silent_.setMuted(muted);
    muted_ = muted;
    applyVolumes();
}

bool SdlMixer::muted() const {
    return device_ ? muted_ : silent_.muted();
}

void SdlMixer::advance(double realSeconds) {
    // The device keeps its own time; only the silent fallback needs ours.
    if (!device_) return silent_.advance(realSeconds);
    // Sources asked to play before their clip was rendered start now. A late
    // one-shot is dropped rather than heard out of its moment; music and other
    // loops start whenever they arrive.
    for (auto& [id, s] : sources_) {
        if (!s.pending) continue;
        s.waited += realSeconds;
        if (!s.loop && s.waited > kLateOneShotSeconds) {
            s.pending = false;
            continue;
        }
        // It stays pending, so a later call can start it after resume().
        if (s.paused) continue;
        s.clip = bank_.clip(s.name);
        if (!s.clip) continue;
        // Cleared before start(), since from here on the channel tells whether the source plays.
        s.pending = false;
        start(id, s);
    }
}

}  // namespace pb
