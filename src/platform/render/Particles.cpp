/*
 * Simulates and draws particle emitters. Enabled emitters sit on one shared list that advanceAll
 * walks; advance ages and moves the living particles, then spawns new ones from the rate and the
 * bursts, and draw turns the survivors into quads. play resets the cycle state that advance
 * consumes, while emit spawns directly without it. Both ways go through spawnOne, which enforces
 * the pool limit.
 */
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/DrawContext.h"

namespace pb {

namespace {

// Counts emitters that seeded themselves, so that each gets a different starting state.
uint64_t g_emitterSeeds = 0;

// The splitmix64 generator: the state moves on by a fixed odd step and the shifts and
// multiplications scramble a copy of it. Any starting state works.
uint64_t splitmix(uint64_t& s) {
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

// Keys must be in ascending time order. Times outside them take the nearest end key. Two keys at
// the same time make a step: at exactly that time the earlier one counts, just after it the later
// one.
Color ParticleSettings::Gradient::at(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float u = span > 0 ? (t - keys[i - 1].first) / span : 1;
            return lerp(keys[i - 1].second, keys[i].second, u);
        }
    return keys.back().second;
}

// Same search as the gradient. With keys (0, 1), (0.5, 2), (1, 0) and t = 0.75, the span is 0.5, u
// is 0.5 and the result is 1. An empty curve gives 1, which is neutral as a size factor.
float ParticleSettings::Curve::at(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float u = span > 0 ? (t - keys[i - 1].first) / span : 1;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * u;
        }
    return keys.back().second;
}

Particles::List& Particles::emitters() {
    static List list;
    return list;
}

Particles::~Particles() {
    // Does nothing when onDisable has already taken the emitter off; otherwise it keeps a dangling
    // pointer out of the list.
    emitters().remove(this);
}

void Particles::onEnable() {
    Drawable::onEnable();
    emitters().add(this);
    // Starts by itself once only. Switching the emitter off and on resumes where it was, and a
    // play() made before enabling is not restarted.
    if (settings.playOnCreate && !playedOnce_) play();
}

void Particles::onDisable() {
    Drawable::onDisable();
    emitters().remove(this);
}

void Particles::advanceAll(float scaledDt, float unscaledDt) {
    emitters().forEach([&](Particles& p) { p.advance(p.useUnscaledTime ? unscaledDt : scaledDt); });
}

float Particles::random() {
    // Seeding waits for the first draw, so settings.seed counts if set before then. play does not
    // reset the state, so a replay continues the sequence.
    if (rng_ == 0) rng_ = settings.seed ? settings.seed : 0x5eed0000ull + ++g_emitterSeeds;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(splitmix(rng_) >> 40) / static_cast<float>(1u << 24);
}

void Particles::play() {
    playedOnce_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    owed_ = 0;
    delayLeft_ = settings.startDelay;
    // advance indexes this by burst, so settings.bursts must not grow while emitting; call play
    // again after adding one.
    burstsDone_.assign(settings.bursts.size(), 0);
    if (particles_.capacity() < static_cast<size_t>(std::max(settings.maxParticles, 0)))
        particles_.reserve(settings.maxParticles);
}

void Particles::stop(bool clearAll) {
    emitting_ = false;
    if (clearAll) clear();
}

void Particles::clear() {
    particles_.clear();
}

void Particles::emit(int count) {
    const Affine2 world = transform().world2D();
    for (int i = 0; i < count; ++i)
        spawnOne(world);
}

void Particles::spawnOne(const Affine2& world) {
    // A full pool drops the new particle before any random number is drawn.
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
    const ParticleSettings& s = settings;
    Vec2 pos, dir{0, 1};
    switch (s.shape) {
        case ParticleSettings::Shape::Point: {
            float a = random() * 360.f;
            dir = rotate({1, 0}, a);
            break;
        }
        case ParticleSettings::Shape::Circle: {
            float a = random() * 360.f;
            // The square root spreads particles evenly over the area: a draw of 0.25 gives half
            // the radius, and the inner half holds a quarter of the area.
            float r = s.fromEdge ? s.radius : s.radius * std::sqrt(random());
            dir = rotate({1, 0}, a);
            pos = dir * r;
            break;
        }
        case ParticleSettings::Shape::Cone: {
            pos = {(random() * 2 - 1) * s.radius, 0};
            dir = rotate({0, 1}, (random() * 2 - 1) * s.angle);
            break;
        }
        case ParticleSettings::Shape::Box: {
            pos = {(random() - 0.5f) * s.boxSize.x, (random() - 0.5f) * s.boxSize.y};
            break;
        }
    }
    Particle p;
    float speed = s.startSpeed.at(random());
    if (s.space == ParticleSettings::Space::World) {
        p.position = world.apply(pos);
        // Normalizing keeps the emitter's scale out of the speed. In local space the emitter's
        // transform is applied at draw time instead, so there it scales the motion too.
        p.velocity = world.applyVector(dir).normalized() * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The floor keeps the division by life in draw away from zero.
    p.life = std::max(s.startLifetime.at(random()), 1e-4f);
    p.size = s.startSize.at(random());
    p.rotation = s.startRotation.at(random());
    p.spin = s.angularVelocity.at(random());
    p.color = lerp(s.startColor.a, s.startColor.b, random());
    particles_.push_back(p);
}

void Particles::advance(float dt) {
    if (dt <= 0) return;
    const ParticleSettings& s = settings;

    // Age and move what is out already; the dead leave the pool.
    float keep = std::max(0.f, 1.f - s.drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap, so i stays put to age it as well. This changes the
            // order of the pool.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + s.gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }

    if (!emitting_) return;
    float step = dt;
    if (delayLeft_ > 0) {
        // Only the rest of the step emits: a delay of 0.03 and a dt of 0.05 leave 0.02.
        float used = std::min(delayLeft_, step);
        delayLeft_ -= used;
        step -= used;
        if (step <= 0) return;
    }
    const Affine2 world = transform().world2D();
    double t0 = cycleTime_, t1 = cycleTime_ + step;
    double end = s.looping ? t1 : std::min<double>(t1, s.duration);
    // Carries fractions between steps: at rate 10 and 60 steps a second each step adds about 0.17,
    // so a particle appears roughly every sixth step.
    owed_ += s.rateOverTime * static_cast<float>(std::max(0.0, end - t0));
    int n = static_cast<int>(owed_);
    owed_ -= static_cast<float>(n);
    for (int i = 0; i < n; ++i)
        spawnOne(world);
    for (size_t b = 0; b < s.bursts.size(); ++b) {
        const auto& burst = s.bursts[b];
        // A loop, since a long step may cover several repeats. Time 0.5, interval 0.1 and 3 cycles
        // fire at 0.5, 0.6 and 0.7.
        while (burstsDone_[b] < burst.cycles) {
            double at = burst.time + burstsDone_[b] * static_cast<double>(burst.interval);
            if (at > t1 || (!s.looping && at > s.duration)) break;
            int lo = std::min(burst.minCount, burst.maxCount);
            int hi = std::max(burst.minCount, burst.maxCount);
            // With lo 10 and hi 12 the draw is scaled by 2.9999 and cut to 0, 1 or 2, giving 10 to
            // 12 with nearly equal chances.
            int count = lo + static_cast<int>(random() * (hi - lo + 1 - 1e-4f));
            for (int i = 0; i < count; ++i)
                spawnOne(world);
            ++burstsDone_[b];
        }
    }
    cycleTime_ = t1;
    if (cycleTime_ >= s.duration) {
        if (s.looping && s.duration > 0) {
            // Keeps the overshoot, so a 5 second cycle that reaches 5.01 goes on from 0.01 with
            // its bursts ready again. A looping cycle of zero length stops instead of dividing by
            // zero.
            cycleTime_ = std::fmod(cycleTime_, static_cast<double>(s.duration));
            std::fill(burstsDone_.begin(), burstsDone_.end(), 0);
        } else {
            emitting_ = false;
        }
    }
}

void Particles::draw(DrawContext& ctx) {
    if (particles_.empty()) return;
    if (spriteAtlas_ != ctx.atlas().generation()) {
        sprite_ = &ctx.atlas().get(settings.sprite);
        spriteAtlas_ = ctx.atlas().generation();
    }
    const Sprite& sp = *sprite_;
    float longest = std::max(std::max(sp.width, sp.height), 1.f);
    // Half extents with the longer side scaled to 1: a 64 by 32 picture gives 0.5 and 0.25, so
    // size sets the longer side.
    float aw = sp.width / longest * 0.5f, ah = sp.height / longest * 0.5f;
    const bool local = settings.space == ParticleSettings::Space::Local;
    const Affine2 emitter = local ? transform().world2D() : Affine2{};
    const bool sizeCurve = !settings.sizeOverLifetime.keys.empty();
    const bool colorCurve = !settings.colorOverLifetime.keys.empty();
    for (const Particle& p : particles_) {
        float t = p.age / p.life;
        float size = sizeCurve ? p.size * settings.sizeOverLifetime.at(t) : p.size;
        Color c = colorCurve ? p.color * settings.colorOverLifetime.at(t) : p.color;
        if (size <= 0 || c.a <= 0) continue;
        // Size is folded into the sine and cosine, so one matrix both turns and scales the quad.
        float cs = std::cos(p.rotation * kDegToRad) * size,
              sn = std::sin(p.rotation * kDegToRad) * size;
        Affine2 m;
        m.a = cs;
        m.b = -sn;
        m.c = sn;
        m.d = cs;
        m.t = p.position;
        if (local) m = compose(emitter, m);
        ctx.quad(sp.texture, m, -aw, -ah, aw, ah, sp.uv, c, settings.blend);
    }
}

}  // namespace pb
