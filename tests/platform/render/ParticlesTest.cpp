/*
 * Checks particle effects by stepping an engine in fixed frames, 60 to the second, and then
 * counting live particles or reading pixels. steady() supplies looping settings that a test
 * adjusts before ParticleWorld::add puts the effect in the scene. run() only advances time, while
 * frame() advances one more step and captures the picture. Rates, bursts and lifetimes are picked
 * so that the expected counts follow from short sums.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/engine/Random.h"
#include "platform/render/Particles.h"

namespace {

using pb::Particles;
using pb::ParticleSettings;

struct ParticleWorld : pbtest::RenderWorld {
    Particles& add(ParticleSettings s) { return engine.scene().create("Fx").add<Particles>(s); }
    // Rounds to the nearest whole frame: 0.45 gives 27 and 1.0 / 60 gives one. Without the added
    // 0.5, a product just under a whole number would lose a frame.
    void run(double seconds) {
        pb::Loop::runFixed(engine, static_cast<uint64_t>(seconds * 60 + 0.5));
    }
};

ParticleSettings steady(float rate, float life) {
    ParticleSettings s;
    s.rateOverTime = rate;
    s.startLifetime = life;
    s.duration = 1;
    s.looping = true;
    return s;
}

TEST(ParticleCounts, RateOverTimeAndStopLetsThemDie) {
    ParticleWorld w;
    // 30 a second for 0.4 s makes 12; once particles start to die at 0.5 s the count levels off at
    // 30 * 0.5 = 15.
    Particles& p = w.add(steady(30, 0.5f));
    EXPECT_TRUE(p.isPlaying()) << "plays on create";
    w.run(0.4);
    EXPECT_NEAR(p.aliveCount(), 12, 1);
    w.run(1);  // steady state: rate x lifetime
    EXPECT_NEAR(p.aliveCount(), 15, 1);

    p.stop();
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying()) << "still playing while particles live";
    int atStop = p.aliveCount();
    w.run(0.25);
    EXPECT_LT(p.aliveCount(), atStop);
    EXPECT_GT(p.aliveCount(), 0);
    // 0.25 + 0.3 s after stop() is longer than the 0.5 s lifetime, so even the last particle born
    // is gone.
    w.run(0.3);
    EXPECT_EQ(p.aliveCount(), 0);
    EXPECT_FALSE(p.isPlaying());

    p.play();
    w.run(0.2);
    EXPECT_NEAR(p.aliveCount(), 6, 1);
    p.stop(true);
    EXPECT_EQ(p.aliveCount(), 0);
    EXPECT_FALSE(p.isPlaying());
}

TEST(ParticleCounts, BurstsDurationAndThePool) {
    ParticleWorld w;
    ParticleSettings s = steady(0, 10);
    s.looping = false;
    s.duration = 1;
    // Nothing dies within a 10 s lifetime, so the counts only add up: 20 at the start, then 5 each
    // at 0.5, 0.6 and 0.7 s, making 35.
    s.bursts = {{0, 20, 20, 1, 0}, {0.5f, 5, 5, 3, 0.1f}};
    Particles& p = w.add(s);
    w.run(0.1);
    EXPECT_EQ(p.aliveCount(), 20);
    w.run(0.45);  // 0.55 s: the first repeat of the second burst
    EXPECT_EQ(p.aliveCount(), 25);
    w.run(0.5);
    EXPECT_EQ(p.aliveCount(), 35);
    EXPECT_FALSE(p.isEmitting()) << "a cycle that does not loop ends";
    EXPECT_TRUE(p.isPlaying());

    // The pool never grows past its size.
    ParticleSettings many = steady(1000, 5);
    many.maxParticles = 50;
    Particles& capped = w.add(many);
    // 500 births fall due in this time, ten times what the pool holds.
    w.run(0.5);
    EXPECT_EQ(capped.aliveCount(), 50);
    capped.emit(10);
    EXPECT_EQ(capped.aliveCount(), 50);
}

TEST(ParticleCounts, PlayOnCreateOffWaitsForPlayAndLoopingRepeatsBursts) {
    ParticleWorld w;
    ParticleSettings s = steady(0, 0.3f);
    s.playOnCreate = false;
    s.duration = 0.5f;
    s.bursts = {{0, 4, 4, 1, 0}};
    Particles& p = w.add(s);
    w.run(0.5);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.aliveCount(), 0);
    p.play();
    w.run(0.1);
    EXPECT_EQ(p.aliveCount(), 4);
    w.run(0.5);  // the next cycle's burst; the first four are gone
    EXPECT_EQ(p.aliveCount(), 4);
}

TEST(ParticleMotion, WorldParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    ParticleWorld w;
    ParticleSettings s = steady(0, 5);
    s.startSpeed = 0;
    s.shape = ParticleSettings::Shape::Point;
    s.bursts = {{0, 1, 1, 1, 0}};
    for (auto space : {ParticleSettings::Space::World, ParticleSettings::Space::Local}) {
        s.space = space;
        Particles& p = w.add(s);
        w.run(0.1);
        p.transform().setPosition({3, 0, 0});
        p.setStartColor(pb::Color{0, 1, 0, 1});
        EXPECT_EQ(p.startColor(), (pb::Color{0, 1, 0, 1}));
        // Draw it and look where the dot is.
        w.frame();
        // Looks for red, which the new start colour lacks: a dot found here was born before
        // setStartColor and has kept its first colour.
        bool atOrigin = (w.rgbAt({0, 0}) & 0xff0000) > 0x400000;
        bool atEmitter = (w.rgbAt({3, 0}) & 0xff0000) > 0x400000;
        EXPECT_EQ(atOrigin, space == ParticleSettings::Space::World);
        EXPECT_EQ(atEmitter, space == ParticleSettings::Space::Local);
        w.engine.scene().destroy(&p.object());
        // Gives the destroyed effect a frame to go. If the World particle were still drawn in the
        // second pass, its dot at the origin would fail the Local check.
        w.run(1.0 / 60);
    }
}

TEST(ParticleMotion, GravityPullsThem) {
    ParticleWorld w;
    ParticleSettings s = steady(0, 5);
    s.looping = false;
    s.startSpeed = 0;
    s.shape = ParticleSettings::Shape::Point;
    s.space = ParticleSettings::Space::World;
    s.gravity = {0, -4};
    s.bursts = {{0, 1, 1, 1, 0}};
    s.startColor = pb::Color::white();
    w.add(s);
    w.run(1.0 / 60);
    w.run(1);  // falls about 2 units in a second
    // The fall is 4 / 2 * 1 * 1 = 2 units, and frame() adds one more step, so the point checked
    // lies slightly below -2.
    w.frame();
    EXPECT_GT(w.rgbAt({0, -2.03f}) & 0xff, 0x40u);
    EXPECT_EQ(w.rgbAt({0, 0}), 0u);
}

TEST(ParticleMotion, EffectsNeverChangeTheGamesRandomSequence) {
    ParticleWorld w;
    pb::Random::seed(7);
    float first = pb::Random::value();
    pb::Random::seed(7);
    ParticleSettings s = steady(500, 1);
    s.startSpeed = {1, 4};
    s.startColor = {pb::Color::white(), pb::Color::black()};
    w.add(s).emit(100);
    w.run(0.5);
    // If the particles had drawn even once from the game's generator since the reseed, this would
    // be a later value of the sequence.
    EXPECT_EQ(pb::Random::value(), first);
}

}  // namespace
