#pragma once

#include <vector>

#include "platform/render/Drawable.h"
#include "platform/render/LiveList.h"
#include "platform/render/ParticleSettings.h"

namespace pb {

struct Sprite;

// A particle emitter. Particles live in a pool of settings.maxParticles, are
// simulated by the render system after the frame hooks, and draw in the same
// batch as the sprites, at the emitter's sorting layer and order. Its random
// draws are its own, so effects never change the game's random sequence.
class Particles : public Drawable {
  public:
    Particles() = default;
    explicit Particles(ParticleSettings s) : settings(std::move(s)) {}
    ~Particles() override;
    void onEnable() override;
    void onDisable() override;

    ParticleSettings settings;

    // Starts a cycle from the beginning (particles already out stay).
    void play();
    // Stops emitting; living particles finish their lives unless cleared.
    void stop(bool clear = false);
    void clear();
    // Emits `count` particles at once, playing or not.
    void emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int aliveCount() const { return static_cast<int>(particles_.size()); }

    // The colour new particles start with (both ends of the range).
    void setStartColor(Color c) { settings.startColor = {c, c}; }
    Color startColor() const { return settings.startColor.a; }

    void advance(float dt);
    static void advanceAll(float scaledDt, float unscaledDt);
    void draw(DrawContext& ctx) override;

    bool useUnscaledTime = false;

  private:
    struct Particle {
        Vec2 position;  // world or local, as settings.space says
        Vec2 velocity;
        float age = 0, life = 1;
        float size = 1;
        float rotation = 0, spin = 0;
        Color color;
    };
    float random();
    void spawnOne(const Affine2& world);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool playedOnce_ = false;
    double cycleTime_ = 0;
    float delayLeft_ = 0;
    float owed_ = 0;  // fractional particles of the rate carried between steps
    std::vector<int> burstsDone_;
    uint64_t rng_ = 0;
    const Sprite* sprite_ = nullptr;
    uint32_t spriteAtlas_ = 0;

    int tickIndex_ = -1;
    using List = LiveList<Particles, &Particles::tickIndex_>;
    friend List;
    static List& emitters();
};

}  // namespace pb
