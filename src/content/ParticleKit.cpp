/*
 * Turns effect recipes into particle settings and scene objects. Recipes::parse reads the emitters
 * of each effect through emitterOf and settingsOf, whose helpers keep a fallback for an absent
 * field and pass the limits below along with the numbers. Afterwards effects are looked up by
 * name: build makes child objects under a parent, spawn does so under a new root that is removed
 * after a time, and attach puts the first emitter's particles on an existing object. All of them
 * go through effect, which answers an unknown name with an effect without emitters.
 */
#include "content/ParticleKit.h"

#include <algorithm>

#include "platform/engine/Scene.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace pb::fx {
namespace {

using Settings = ParticleSettings;
using R = Tuning::Range;

// Beyond these a value is damage, not a recipe: no effect needs more, and a
// pool or a speed past them would only slow the game down or throw particles
// out of every view.
constexpr R kPlace{-1000, 1000};
constexpr R kExtent{0, 1000};
constexpr R kTurn{-36000, 36000};
constexpr R kSeconds{0, 600};
constexpr R kLife{0, 60};
constexpr R kSpeed{-1000, 1000};
constexpr R kSize{0, 100};
constexpr R kSpin{-100000, 100000};
constexpr R kPull{-1000, 1000};
constexpr R kDrag{0, 100};
constexpr R kRate{0, 10000};
constexpr R kAngle{0, 360};
constexpr R kPhase{0, 1};
constexpr R kFactor{-1000, 1000};
constexpr R kScale{-100, 100};
constexpr int kMostParticles = 10000;
constexpr int kMostCycles = 1000;
// A spawned effect whose recipe gives no lifetime still goes.
constexpr float kSpawnedSeconds = 2;

Settings::Range range(const Tuning& t, Settings::Range fallback, R limits) {
    auto [a, b] = t.span({fallback.min, fallback.max}, limits);
    return {a, b};
}

// One colour, or [colour, colour]; a colour may itself be ["#rrggbb", alpha].
Settings::ColorRange colours(const Tuning& t, Settings::ColorRange fallback) {
    if (!t.present()) return fallback;
    // Two elements can mean two things: ["#ff0000", 0.5] is one colour with its alpha, ["#ff0000",
    // "#00ff00"] is a pair of colours. A number in second place tells them apart.
    if (t.isList() && t.size() == 2 && !t.at(size_t{1}).isNumber())
        return {t.at(size_t{0}).colour(fallback.a), t.at(size_t{1}).colour(fallback.b)};
    Color c = t.colour(fallback.a);
    return {c, c};
}

// [[phase, colour], ...]
Settings::Gradient gradient(const Tuning& t, const Settings::Gradient& fallback) {
    if (!t.present()) return fallback;
    Settings::Gradient g;
    for (const Tuning& key : t.elements()) {
        if (key.size() != 2 || !key.isList()) {
            key.report("is not [phase, colour]", "no key there");
            continue;
        }
        g.keys.emplace_back(key.at(size_t{0}).number(0, kPhase), key.at(size_t{1}).colour({}));
    }
    return g;
}

// [[phase, factor], ...]
Settings::Curve curve(const Tuning& t, const Settings::Curve& fallback) {
    if (!t.present()) return fallback;
    Settings::Curve c;
    for (const Tuning& key : t.elements()) {
        // The fallback phase of -1 is out of range, so a key that does not read as a pair fails
        // the next check and is dropped. That check is needed for readable keys too, since kFactor
        // is wide enough for the factor and would let through a phase of 5.
        Vec2 k = key.vec2({-1, 1}, kFactor);
        if (k.x < 0 || k.x > 1) {
            key.report("is not [phase from 0 to 1, factor]", "no key there");
            continue;
        }
        c.keys.emplace_back(k.x, k.y);
    }
    return c;
}

// [[time, fewest, most, cycles, interval], ...]
std::vector<Settings::Burst> bursts(const Tuning& t, const std::vector<Settings::Burst>& fallback) {
    if (!t.present()) return fallback;
    std::vector<Settings::Burst> out;
    for (const Tuning& b : t.elements()) {
        if (b.size() != 5 || !b.isList()) {
            b.report("is not [time, fewest, most, cycles, interval]", "no burst there");
            continue;
        }
        Settings::Burst burst;
        burst.time = b.at(size_t{0}).number(0, kSeconds);
        burst.minCount = b.at(size_t{1}).whole(10, 0, kMostParticles);
        burst.maxCount = b.at(size_t{2}).whole(10, 0, kMostParticles);
        burst.cycles = b.at(size_t{3}).whole(1, 1, kMostCycles);
        // The lower limit is above 0, so repeated cycles of a burst are set apart in time.
        burst.interval = b.at(size_t{4}).number(0.1f, {0.001, 600});
        out.push_back(burst);
    }
    return out;
}

Settings::Shape shapeOf(const Tuning& t, Settings::Shape fallback) {
    if (!t.present()) return fallback;
    // A value that gives no text becomes "cone" and matches below, so the report at the end is for
    // words that are not a known shape.
    std::string name = t.text("cone");
    if (name == "point") return Settings::Shape::Point;
    if (name == "circle") return Settings::Shape::Circle;
    if (name == "cone") return Settings::Shape::Cone;
    if (name == "box") return Settings::Shape::Box;
    t.report("\"" + name + "\" is not point, circle, cone or box", "cone");
    return Settings::Shape::Cone;
}

Renderer::Blend blendOf(const Tuning& t, Renderer::Blend fallback) {
    if (!t.present()) return fallback;
    std::string name = t.text("alpha");
    if (name == "alpha") return Renderer::Blend::Alpha;
    if (name == "additive") return Renderer::Blend::Additive;
    t.report("\"" + name + "\" is not alpha or additive", "alpha");
    return Renderer::Blend::Alpha;
}

Settings::Space spaceOf(const Tuning& t, Settings::Space fallback) {
    if (!t.present()) return fallback;
    std::string name = t.text("local");
    if (name == "local") return Settings::Space::Local;
    if (name == "world") return Settings::Space::World;
    t.report("\"" + name + "\" is not local or world", "local");
    return Settings::Space::Local;
}

// "burst": n is one burst of n particles at the start, spun at random, in
// world space, lasting as long as the longest life; "stream": n is n a second
// for as long as the effect lives, from a cone, in world space. The fields of
// ParticleSettings named in the recipe then override.
Settings settingsOf(const Tuning& e) {
    Settings s;
    // Read before the presets below, which need the longest life for the duration and the pool
    // size.
    Settings::Range life = range(e.at("startLifetime"), s.startLifetime, kLife);
    // When a recipe names both, burst wins and stream is not read.
    if (e.has("burst")) {
        int count = e.whole("burst", 10, 0, kMostParticles);
        s.looping = false;
        s.duration = life.max;
        s.rateOverTime = 0;
        // Equal fewest and most counts leave nothing to chance: burst 10 asks for exactly 10
        // particles.
        s.bursts = {{0, count, count, 1, 0.1f}};
        s.startRotation = {0, 360};
        s.space = Settings::Space::World;
        // Room for two bursts at once and at least 32 particles: burst 10 gives 32, burst 40 gives
        // 80.
        s.maxParticles = std::max(count * 2, 32);
    } else if (e.has("stream")) {
        float rate = e.number("stream", 10, kRate);
        s.looping = true;
        s.duration = 1;
        s.rateOverTime = rate;
        s.shape = Settings::Shape::Cone;
        s.space = Settings::Space::World;
        // About rate times longest life particles are alive at once in a steady stream, and 4 are
        // spare: 10 a second living up to 2 seconds gives 24.
        s.maxParticles = static_cast<int>(rate * life.max) + 4;
    }
    s.startLifetime = life;
    // From here on a field falls back to what the preset left in s, so the presets must come
    // first. An emitter with neither burst nor stream starts from the defaults of
    // ParticleSettings.
    s.duration = e.number("duration", s.duration, kSeconds);
    s.looping = e.flag("looping", s.looping);
    s.playOnCreate = e.flag("playOnCreate", s.playOnCreate);
    s.startDelay = e.number("startDelay", s.startDelay, kSeconds);
    s.rateOverTime = e.number("rateOverTime", s.rateOverTime, kRate);
    s.bursts = bursts(e.at("bursts"), s.bursts);
    // The preset's pool can exceed the limit, as burst 8000 asks for 16000, so it is cut to 10000
    // before it serves as the default.
    s.maxParticles =
        e.whole("maxParticles", std::min(s.maxParticles, kMostParticles), 0, kMostParticles);
    s.startSpeed = range(e.at("startSpeed"), s.startSpeed, kSpeed);
    s.startSize = range(e.at("startSize"), s.startSize, kSize);
    s.startRotation = range(e.at("startRotation"), s.startRotation, kTurn);
    s.angularVelocity = range(e.at("angularVelocity"), s.angularVelocity, kSpin);
    s.startColor = colours(e.at("startColor"), s.startColor);
    s.gravity = e.vec2("gravity", s.gravity, kPull);
    s.drag = e.number("drag", s.drag, kDrag);
    s.colorOverLifetime = gradient(e.at("colorOverLifetime"), s.colorOverLifetime);
    s.sizeOverLifetime = curve(e.at("sizeOverLifetime"), s.sizeOverLifetime);
    s.shape = shapeOf(e.at("shape"), s.shape);
    s.radius = e.number("radius", s.radius, kExtent);
    s.fromEdge = e.flag("fromEdge", s.fromEdge);
    s.angle = e.number("angle", s.angle, kAngle);
    s.boxSize = e.vec2("boxSize", s.boxSize, kExtent);
    s.space = spaceOf(e.at("space"), s.space);
    s.sprite = e.text("sprite", s.sprite);
    s.blend = blendOf(e.at("blend"), s.blend);
    s.seed = static_cast<uint32_t>(e.whole("seed", 0, 0, 1 << 30));
    return s;
}

Emitter emitterOf(const Tuning& e) {
    Emitter m;
    m.name = e.text("name", "Particles");
    m.layer = e.text("layer", m.layer);
    m.order = e.whole("order", 0, -32768, 32767);
    m.position = e.vec2("position", {}, kPlace);
    m.rotation = e.number("rotation", 0, kTurn);
    m.picture = e.text("picture", "");
    // With a picture the emitter is a still sprite: blend is the one particle setting read, and
    // the other particle fields of the recipe have no effect. Colour and scale are read in this
    // case alone.
    if (!m.picture.empty()) {
        m.colour = e.colour("colour", m.colour);
        m.scale = e.vec2("scale", m.scale, kScale);
        m.settings.blend = blendOf(e.at("blend"), m.settings.blend);
        return m;
    }
    m.settings = settingsOf(e);
    return m;
}

// One shared empty effect, so that effect() can return a reference for an unknown name that stays
// valid.
const Effect& noEffect() {
    static const Effect none;
    return none;
}

}  // namespace

Recipes Recipes::read(const std::string& asset) {
    return parse(Tuning::read(asset));
}

Recipes Recipes::parse(const Tuning& file) {
    Recipes r;
    r.list_ = file.at("effects");
    for (const auto& [name, t] : r.list_.members()) {
        Effect effect;
        effect.seconds = t.number("seconds", 0, kSeconds);
        for (const Tuning& e : t.at("emitters").elements())
            effect.emitters.push_back(emitterOf(e));
        // Should a name come twice, emplace keeps the first effect.
        r.effects_.emplace(name, std::move(effect));
    }
    return r;
}

const Effect& Recipes::effect(std::string_view name) const {
    auto it = effects_.find(name);
    if (it != effects_.end()) return it->second;
    list_.at(name).report("is missing", "no particles");
    return noEffect();
}

ParticleSettings Recipes::settings(std::string_view name) const {
    const Effect& e = effect(name);
    if (!e.emitters.empty()) return e.emitters.front().settings;
    // With no emitter to copy from, these settings do not play on creation, have no emission rate
    // and hold a pool of one. This covers a known effect with an empty emitter list as well as an
    // unknown name.
    Settings quiet;
    quiet.playOnCreate = false;
    quiet.rateOverTime = 0;
    quiet.maxParticles = 1;
    return quiet;
}

void Recipes::build(Scene& scene, SceneObject& parent, std::string_view name, Vec2 offset) const {
    for (const Emitter& m : effect(name).emitters) {
        SceneObject& o = scene.create(m.name, &parent);
        // Both parts are relative to the parent: offset {1, 0} with position {0, 2} places the
        // child at {1, 2, 0}.
        Vec2 at = offset + m.position;
        if (at.x != 0 || at.y != 0) o.transform().setLocalPosition({at.x, at.y, 0});
        if (m.rotation != 0) o.transform().setLocalRotationZ(m.rotation);
        if (!m.picture.empty()) {
            if (m.scale.x != 1 || m.scale.y != 1)
                o.transform().setLocalScale({m.scale.x, m.scale.y, 1});
            auto& sprite = o.add<SpriteRenderer>(m.picture, m.colour);
            sprite.blend = m.settings.blend;
            sprite.setSortingLayer(m.layer);
            sprite.setOrderInLayer(m.order);
            continue;
        }
        auto& p = o.add<Particles>(m.settings);
        p.setSortingLayer(m.layer);
        p.setOrderInLayer(m.order);
    }
}

SceneObject& Recipes::spawn(Scene& scene, std::string_view name, Vec2 offset) const {
    SceneObject& root = scene.create(std::string(name));
    build(scene, root, name, offset);
    float seconds = effect(name).seconds;
    // The removal is set up at once, so a caller must not use the returned reference after that
    // time. An effect with seconds 0 gets kSpawnedSeconds.
    scene.destroy(&root, seconds > 0 ? seconds : kSpawnedSeconds);
    return root;
}

Particles& Recipes::attach(SceneObject& object, std::string_view name) const {
    const Effect& e = effect(name);
    // Takes over the settings, layer and order only: the emitter's position and rotation are not
    // applied, so the object's own transform counts, and further emitters are left out.
    auto& p = object.add<Particles>(settings(name));
    if (!e.emitters.empty()) {
        p.setSortingLayer(e.emitters.front().layer);
        p.setOrderInLayer(e.emitters.front().order);
    }
    return p;
}

}  // namespace pb::fx
