#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullMixer.h"
#include "platform/audio/SdlMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace pb {

AudioSystem::AudioSystem(Config config) {
    SoundCatalogue catalogue;
    try {
        catalogue = SoundCatalogue::load(config.catalogueFile, config.musicFile);
    } catch (const std::exception& e) {
        Log::error(std::string("The sound catalogue could not be read, the game runs silent: ") +
                   e.what());
    }
    bank_ = std::make_unique<ClipBank>(std::move(catalogue));
    if (config.headless) {
        mixer_ = std::make_unique<NullMixer>(*bank_);
    } else {
        // Rendering takes a moment on a cold cache; it runs on workers while the
        // game starts, and sounds begin as their clips arrive.
        bank_->startLoading(config.cacheDir);
        loading_ = true;
        mixer_ = std::make_unique<SdlMixer>(*bank_);
    }
    mixer_->setMuted(config.mute);
    current_ = this;
}

AudioSystem::~AudioSystem() {
    if (current_ == this) current_ = nullptr;
}

void AudioSystem::animate(Engine& engine, float) {
    mixer_->advance(engine.clock().unscaledDeltaTime());
}

}  // namespace pb
