#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/ClipBank.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/EngineSystem.h"

namespace pb {

// Owns the mixer and the clips for the frame loop: advances sources that no
// device drives, once a frame, in real time (sound goes on while frozen).
class AudioSystem : public EngineSystem {
  public:
    struct Config {
        bool headless = true;  // headless runs never open a device or render clips
        bool mute = false;
        std::filesystem::path catalogueFile;
        std::filesystem::path musicFile;
        std::filesystem::path cacheDir;  // rendered clips, by content hash
    };

    explicit AudioSystem(Config config);
    ~AudioSystem() override;

    Mixer& mixer() { return *mixer_; }
    ClipBank& bank() { return *bank_; }
    // 0..1 while clips are being rendered at start-up.
    float loadingProgress() const { return bank_->progress(); }
    // Clips are still being rendered (never in headless runs, which need none).
    bool loading() const { return loading_ && !bank_->ready(); }

    void animate(Engine& engine, float dt) override;

    // The live system, if the game has one (tests of other parts may not).
    static AudioSystem* current() { return current_; }

  private:
    std::unique_ptr<ClipBank> bank_;
    std::unique_ptr<Mixer> mixer_;
    bool loading_ = false;
    static inline AudioSystem* current_ = nullptr;
};

}  // namespace pb
