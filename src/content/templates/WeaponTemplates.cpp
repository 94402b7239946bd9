#include "content/templates/WeaponTemplates.h"

#include "content/ParticleKit.h"

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/device/Paths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/Bomb.h"
#include "weapons/FadeAway.h"
#include "weapons/FireDetect.h"
#include "weapons/FreezeDetect.h"
#include "weapons/ImpactSpawner.h"
#include "weapons/ScreenShake.h"
#include "weapons/SitOnGround.h"

namespace pb {
namespace {

using fx::burst;
using fx::emitter;
using fx::fadeOut;

using Settings = ParticleSettings;

// ---- tuning -----------------------------------------------------------------

struct ProjectileData {
    std::string sprite = "weapons/bomb";
    float radius = 0.24f;
    Vec2 offset{};
    int order = 3;
    float angularDamping = 3;
    float haloSize = 0.8f;
    float threshold = 1, delay = 1, blastOffset = 0.1f, explosionForceY = 8000;
};

struct PatchData {
    Vec2 trigger{1.9f, 1.2f}, triggerOffset{0, 0.6f};
    Vec2 scorchSize{2.4f, 0.55f};
    float fadeFrom = 5, fadeSeconds = 2;
};

struct WeaponData {
    std::map<std::string, ProjectileData, std::less<>> projectiles;
    Vec2 fusePosition{0.165f, 0.17f}, fuseTip{0.3f, 0.45f};
    float fuseRotation = -20;
    PatchData burning;
    PatchData freezing{{2, 1}, {0, 0.5f}, {}, 5, 1.5f};
    float shakeAmplitude = 0.12f, shakeSeconds = 0.3f, shakeFrequency = 28;
    float explosionLifetime = 2.5f;
    std::string bombPrefab = "BombOrdinary", fireBombPrefab = "BombFire",
                splitBombPrefab = "BombSplit", splitChildPrefab = "BombOrdinary SPLITTING",
                splitEffect = "BombSplitEffect";

    const ProjectileData& projectile(std::string_view name) const {
        static const ProjectileData fallback;
        auto it = projectiles.find(name);
        return it == projectiles.end() ? fallback : it->second;
    }
};

Vec2 vec2(const nlohmann::json& j, const char* key, Vec2 fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

void readPatch(const nlohmann::json& j, PatchData& p) {
    p.trigger = vec2(j, "trigger", p.trigger);
    p.triggerOffset = vec2(j, "triggerOffset", p.triggerOffset);
    p.scorchSize = vec2(j, "scorchSize", p.scorchSize);
    p.fadeFrom = j.value("fadeFrom", p.fadeFrom);
    p.fadeSeconds = j.value("fadeSeconds", p.fadeSeconds);
}

WeaponData loadWeaponData() {
    WeaponData w;
    auto path = assetPath("data/weapons.json");
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || doc.is_discarded()) {
        Log::error("Cannot read the weapon table " + path);
        return w;
    }
    try {
        const auto projectiles = doc.value("projectiles", nlohmann::json::object());
        for (const auto& [name, j] : projectiles.items()) {
            ProjectileData d;
            d.sprite = j.value("sprite", d.sprite);
            d.radius = j.value("radius", d.radius);
            d.offset = vec2(j, "offset", d.offset);
            d.order = j.value("order", d.order);
            d.angularDamping = j.value("angularDamping", d.angularDamping);
            d.haloSize = j.value("halo", d.haloSize);
            d.threshold = j.value("threshold", d.threshold);
            d.delay = j.value("delay", d.delay);
            d.blastOffset = j.value("blastOffset", d.blastOffset);
            d.explosionForceY = j.value("explosionForceY", d.explosionForceY);
            w.projectiles[name] = d;
        }
        const auto& fuse = doc.value("fuse", nlohmann::json::object());
        w.fusePosition = vec2(fuse, "position", w.fusePosition);
        w.fuseTip = vec2(fuse, "tip", w.fuseTip);
        w.fuseRotation = fuse.value("rotation", w.fuseRotation);
        readPatch(doc.value("burningPatch", nlohmann::json::object()), w.burning);
        readPatch(doc.value("freezingPatch", nlohmann::json::object()), w.freezing);
        const auto& e = doc.value("explosion", nlohmann::json::object());
        w.shakeAmplitude = e.value("shakeAmplitude", w.shakeAmplitude);
        w.shakeSeconds = e.value("shakeSeconds", w.shakeSeconds);
        w.shakeFrequency = e.value("shakeFrequency", w.shakeFrequency);
        w.explosionLifetime = e.value("lifetime", w.explosionLifetime);
        const auto& l = doc.value("launcher", nlohmann::json::object());
        w.bombPrefab = l.value("bombPrefab", w.bombPrefab);
        w.fireBombPrefab = l.value("fireBombPrefab", w.fireBombPrefab);
        w.splitBombPrefab = l.value("splitBombPrefab", w.splitBombPrefab);
        w.splitChildPrefab = l.value("splitChildPrefab", w.splitChildPrefab);
        w.splitEffect = l.value("particleEffectAtSplitting", w.splitEffect);
    } catch (const std::exception& ex) {
        Log::error("The weapon table " + path + " is malformed: " + ex.what());
    }
    return w;
}

const WeaponData& data() {
    static const WeaponData d = loadWeaponData();
    return d;
}

int layerOf(const char* name) {
    auto* world = PhysicsWorld::current();
    return world ? world->layers().find(name) : -1;
}

Color hex(const char* h) {
    return Color::hex(h);
}

// ---- particle recipes ---------------------------------------------------------

// A steady stream for as long as the effect lives.
Settings stream(const char* sprite, float rate, Settings::Range life, Settings::Range speed,
                Settings::Range size) {
    Settings s;
    s.sprite = sprite;
    s.looping = true;
    s.duration = 1;
    s.rateOverTime = rate;
    s.startLifetime = life;
    s.startSpeed = speed;
    s.startSize = size;
    s.shape = Settings::Shape::Cone;
    s.space = Settings::Space::World;
    s.maxParticles = static_cast<int>(rate * life.max) + 4;
    return s;
}

// ---- projectiles --------------------------------------------------------------

void removeOnImpact(ImpactSpawner& impact) {
    impact.onImpact.push_back([](ImpactSpawner& s) { scene().destroy(&s.object()); });
}

// The burning fuse of the fire bomb: sparks and little flames that trail
// behind it as it falls. Played by the launcher when the bomb is a fire bomb.
Settings fuseSparks() {
    Settings s = stream("weapons/fuse-flame-1", 28, {0.18f, 0.35f}, {0.3f, 0.9f}, {0.1f, 0.2f});
    s.playOnCreate = false;
    s.angle = 40;
    s.radius = 0.02f;
    s.startRotation = {-20, 20};
    s.sizeOverLifetime = {{{0, 1}, {1, 0.2f}}};
    s.colorOverLifetime = fadeOut(Color::white(), 0.5f);
    s.gravity = {0, 1.5f};
    return s;
}

SceneObject& projectile(Scene& s, const char* name, bool fuse) {
    const WeaponData& w = data();
    const ProjectileData& d = w.projectile(name);
    SceneObject& root = s.create(name);
    root.tag = "Bomb";
    if (int layer = layerOf("Projectile"); layer >= 0) root.setLayer(layer);

    // The launcher plays the particles of the first child for a fire bomb;
    // every bomb has the child so that the rule holds for all of them.
    SceneObject& sparks = s.create("FuseSparks", &root);
    sparks.transform().setLocalPosition({w.fuseTip, 0});
    Settings quiet;
    quiet.playOnCreate = false;
    quiet.rateOverTime = 0;
    quiet.maxParticles = 1;
    auto& sp = sparks.add<Particles>(fuse ? fuseSparks() : quiet);
    sp.setOrderInLayer(d.order + 2);

    auto& sprite = root.add<SpriteRenderer>(d.sprite);
    sprite.setOrderInLayer(d.order);
    // A soft light halo keeps a dark bomb readable over the night sky and
    // the brick of the schools alike.
    SceneObject& halo = s.create("Halo", &root);
    halo.transform().setLocalScale({d.haloSize, d.haloSize, 1});
    halo.add<SpriteRenderer>("effects/glow", hex("#fff8e0a0")).setOrderInLayer(d.order - 1);

    if (fuse) {
        SceneObject& cord = s.create("Fuse", &root);
        cord.transform().setLocalPosition({w.fusePosition, 0});
        cord.transform().setLocalRotationZ(w.fuseRotation);
        cord.add<SpriteRenderer>("weapons/fuse").setOrderInLayer(d.order + 1);
        SceneObject& flame = s.create("FuseFlame", &root);
        flame.transform().setLocalPosition({w.fuseTip, 0});
        flame.add<SpriteRenderer>("weapons/fuse-flame-1").setOrderInLayer(d.order + 2);
        auto flicker = std::make_shared<AnimationClip>("Flicker", 0.16f, true);
        flicker->curve("", AnimationClip::Property::ScaleX,
                       {{0, 0.85f}, {0.08f, 1.15f}, {0.16f, 0.85f}});
        flicker->curve("", AnimationClip::Property::ScaleY,
                       {{0, 1.1f}, {0.08f, 0.85f}, {0.16f, 1.1f}});
        flame.add<ClipPlayer>().addClip(flicker);
    }

    auto& body = root.add<Body>(BodyType::Dynamic);
    body.setContinuous(true);
    body.setAngularDamping(d.angularDamping);
    auto& collider = root.add<CircleCollider>(d.radius);
    collider.setOffset(d.offset);

    auto& impact = root.add<ImpactSpawner>();
    impact.threshold = d.threshold;
    impact.delay = d.delay;
    impact.offset = d.blastOffset;
    impact.explosionForceY = d.explosionForceY;
    impact.explosionTemplate = "BombExplosion";
    // Any bomb of the bomb bus sets the ground alight while the fire bomb is
    // the chosen alteration.
    impact.fireParticle = "BurningPatch";
    removeOnImpact(impact);
    return root;
}

// ---- effects ------------------------------------------------------------------

SceneObject& bombExplosion(Scene& s) {
    const WeaponData& w = data();
    SceneObject& root = s.create("BombExplosion");

    Settings flash = burst("effects/explosion-flash", 1, {0.2f}, {0}, {3.4f}, 0.2f);
    flash.sizeOverLifetime = {{{0, 0.5f}, {0.25f, 1.f}, {1, 1.2f}}};
    flash.colorOverLifetime = fadeOut(Color::white());
    flash.blend = Renderer::Blend::Additive;
    Particles& flashP = emitter(s, root, "Flash", flash, 1008);
    flashP.object().transform().setLocalPosition({0, 0.35f, 0});

    // Most blasts are on the ground: the fire billows up and out of it.
    Settings core = burst("effects/fireball", 4, {0.22f, 0.32f}, {0, 0.6f}, {1.0f, 1.4f}, 0.2f);
    core.colorOverLifetime = {
        {{0, hex("#ffffffff")}, {0.5f, hex("#ffe27aff")}, {1, hex("#ff9a2e00")}}};
    core.sizeOverLifetime = {{{0, 0.6f}, {0.4f, 1.1f}, {1, 1.2f}}};
    Particles& coreP = emitter(s, root, "Core", core, 1006);
    coreP.object().transform().setLocalPosition({0, 0.35f, 0});

    Settings fire =
        burst("effects/fireball", 18, {0.45f, 0.85f}, {1.5f, 4.2f}, {0.6f, 1.15f}, 0.2f);
    fire.shape = Settings::Shape::Cone;
    fire.angle = 75;
    fire.radius = 0.3f;
    fire.drag = 3.2f;
    fire.gravity = {0, 2.5f};
    fire.angularVelocity = {-90, 90};
    fire.sizeOverLifetime = {{{0, 0.7f}, {0.3f, 1.1f}, {1, 0.8f}}};
    fire.colorOverLifetime = {{{0, hex("#fff1b0ff")},
                               {0.3f, hex("#ffa030ff")},
                               {0.7f, hex("#d04818ee")},
                               {1, hex("#4a2a1a00")}}};
    Particles& fireP = emitter(s, root, "Fireball", fire, 1004);
    fireP.object().transform().setLocalPosition({0, 0.15f, 0});

    Settings smoke = burst("effects/puff", 14, {1.2f, 2.0f}, {0.6f, 2.0f}, {0.7f, 1.2f}, 0.2f);
    smoke.shape = Settings::Shape::Cone;
    smoke.angle = 60;
    smoke.radius = 0.35f;
    smoke.startDelay = 0.08f;
    smoke.gravity = {0, 1.2f};
    smoke.drag = 1.5f;
    smoke.angularVelocity = {-40, 40};
    smoke.startColor = {hex("#6e6963ff"), hex("#3c3834ff")};
    smoke.colorOverLifetime = {{{0, Color::white().withAlpha(0)},
                                {0.1f, Color::white().withAlpha(0.9f)},
                                {1, Color::white().withAlpha(0)}}};
    smoke.sizeOverLifetime = {{{0, 0.6f}, {1, 1.9f}}};
    Particles& smokeP = emitter(s, root, "Smoke", smoke, 1002);
    smokeP.object().transform().setLocalPosition({0, 0.3f, 0});

    // Sparks and debris fly up and out of the ground, not into it.
    Settings sparks = burst("effects/spark", 22, {0.25f, 0.6f}, {5, 9}, {0.12f, 0.26f}, 0.2f);
    sparks.shape = Settings::Shape::Cone;
    sparks.angle = 80;
    sparks.radius = 0.15f;
    sparks.gravity = {0, -9};
    sparks.drag = 0.8f;
    sparks.blend = Renderer::Blend::Additive;
    sparks.startColor = {hex("#fff6c0ff"), hex("#ffb43cff")};
    emitter(s, root, "Sparks", sparks, 1007);

    Settings dirt = burst("effects/shard", 10, {0.7f, 1.2f}, {3.5f, 7}, {0.1f, 0.22f}, 0.2f);
    dirt.shape = Settings::Shape::Cone;
    dirt.angle = 55;
    dirt.radius = 0.25f;
    dirt.gravity = {0, -16};
    dirt.angularVelocity = {-720, 720};
    dirt.startColor = {hex("#6b4a2eff"), hex("#3d2b1cff")};
    dirt.colorOverLifetime = fadeOut(Color::white(), 0.8f);
    emitter(s, root, "Debris", dirt, 1005);

    Settings planks =
        burst("effects/debris-plank", 4, {0.8f, 1.3f}, {4, 7.5f}, {0.22f, 0.38f}, 0.2f);
    planks.shape = Settings::Shape::Cone;
    planks.angle = 50;
    planks.gravity = {0, -16};
    planks.angularVelocity = {-600, 600};
    planks.colorOverLifetime = fadeOut(Color::white(), 0.8f);
    emitter(s, root, "Planks", planks, 1005);

    // Dust rolls out along the ground.
    Settings dust = burst("effects/puff-2", 8, {0.6f, 1.0f}, {1.5f, 3}, {0.35f, 0.6f}, 0.2f);
    dust.shape = Settings::Shape::Box;
    dust.boxSize = {0.6f, 0.05f};
    dust.startRotation = {0, 360};
    dust.drag = 3;
    dust.startColor = {hex("#c9b79aff"), hex("#a8957aff")};
    dust.colorOverLifetime = fadeOut(Color::white().withAlpha(0.8f));
    dust.sizeOverLifetime = {{{0, 0.6f}, {1, 1.5f}}};
    // Box particles leave along local y: turn the emitter on its side twice.
    Particles& right = emitter(s, root, "DustRight", dust, 1003);
    right.object().transform().setLocalRotationZ(-90);
    Particles& left = emitter(s, root, "DustLeft", dust, 1003);
    left.object().transform().setLocalRotationZ(90);

    auto& shake = root.add<ScreenShake>();
    shake.amplitude = w.shakeAmplitude;
    shake.seconds = w.shakeSeconds;
    shake.frequency = w.shakeFrequency;

    s.destroy(&root, w.explosionLifetime);
    return root;
}

SceneObject& splitEffect(Scene& s) {
    SceneObject& root = s.create("BombSplitEffect");
    Settings ring = burst("effects/puff", 8, {0.4f, 0.7f}, {1.5f, 2.5f}, {0.3f, 0.5f}, 0.2f);
    ring.fromEdge = true;
    ring.radius = 0.15f;
    ring.drag = 3;
    ring.startColor = {hex("#f2f2f2ff"), hex("#c8c8c8ff")};
    ring.colorOverLifetime = fadeOut(Color::white().withAlpha(0.9f));
    ring.sizeOverLifetime = {{{0, 0.6f}, {1, 1.4f}}};
    emitter(s, root, "Puff", ring, 1001);
    Settings sparks = burst("effects/spark", 10, {0.2f, 0.4f}, {3, 5}, {0.1f, 0.2f}, 0.2f);
    sparks.blend = Renderer::Blend::Additive;
    emitter(s, root, "Sparks", sparks, 1002);
    Settings flash = burst("effects/explosion-flash", 1, {0.12f}, {0}, {0.9f}, 0.2f);
    flash.colorOverLifetime = fadeOut(Color::white());
    flash.blend = Renderer::Blend::Additive;
    emitter(s, root, "Flash", flash, 1003);
    s.destroy(&root, 1.f);
    return root;
}

// One small fire: flames licking up round a hot core, a glow on the ground,
// embers and a thread of smoke.
SceneObject& smallFire(Scene& s) {
    SceneObject& root = s.create("SmallFire");

    Settings smoke = stream("effects/puff", 6, {1.5f, 2.4f}, {0.6f, 1.0f}, {0.35f, 0.55f});
    smoke.angle = 10;
    smoke.radius = 0.1f;
    smoke.startRotation = {0, 360};
    smoke.angularVelocity = {-30, 30};
    smoke.drag = 0.3f;
    smoke.gravity = {0.15f, 0};
    smoke.startColor = {hex("#4a4541ff"), hex("#2e2a27ff")};
    smoke.colorOverLifetime = {{{0, Color::white().withAlpha(0)},
                                {0.15f, Color::white().withAlpha(0.75f)},
                                {1, Color::white().withAlpha(0)}}};
    smoke.sizeOverLifetime = {{{0, 0.6f}, {1, 2.4f}}};
    Particles& smokeP = emitter(s, root, "Smoke", smoke, 20);
    smokeP.object().transform().setLocalPosition({0, 0.55f, 0});

    SceneObject& glow = s.create("Glow", &root);
    glow.transform().setLocalPosition({0, 0.25f, 0});
    glow.transform().setLocalScale({1.3f, 0.9f, 1});
    auto& g = glow.add<SpriteRenderer>("effects/glow", hex("#ff8a2ab0"));
    g.blend = Renderer::Blend::Additive;
    g.setOrderInLayer(21);

    Settings flames = stream("effects/flame", 30, {0.4f, 0.65f}, {0.6f, 1.1f}, {0.42f, 0.65f});
    flames.angle = 12;
    flames.radius = 0.16f;
    flames.startRotation = {-12, 12};
    flames.sizeOverLifetime = {{{0, 0.8f}, {0.3f, 1.f}, {1, 0.25f}}};
    flames.colorOverLifetime = {{{0, hex("#fff4c8ff")},
                                 {0.4f, hex("#ffb040ff")},
                                 {0.8f, hex("#ff5a1fcc")},
                                 {1, hex("#c8301a00")}}};
    emitter(s, root, "Flames", flames, 22);

    Settings core = stream("effects/flame", 14, {0.25f, 0.4f}, {0.4f, 0.7f}, {0.25f, 0.38f});
    core.angle = 8;
    core.radius = 0.08f;
    core.startColor = hex("#fff6d0ff");
    core.colorOverLifetime = fadeOut(Color::white(), 0.5f);
    core.blend = Renderer::Blend::Additive;
    emitter(s, root, "Core", core, 23);

    Settings embers = stream("effects/spark", 7, {0.5f, 0.9f}, {0.9f, 1.8f}, {0.06f, 0.12f});
    embers.angle = 25;
    embers.radius = 0.15f;
    embers.blend = Renderer::Blend::Additive;
    embers.startColor = {hex("#ffe080ff"), hex("#ff8a2aff")};
    embers.colorOverLifetime = fadeOut(Color::white(), 0.6f);
    emitter(s, root, "Embers", embers, 24);
    return root;
}

SceneObject& burningPatch(Scene& s) {
    const PatchData& p = data().burning;
    SceneObject& root = s.create("BurningPatch");
    if (int layer = layerOf("Projectile"); layer >= 0) root.setLayer(layer);
    // The fires are lit either side of the first child.
    s.create("FirePlace", &root);

    // The burnt grass: a soft shadow with a blotchy char mark in it.
    SceneObject& scorch = s.create("Scorch", &root);
    scorch.transform().setLocalScale({p.scorchSize.x / 2, p.scorchSize.y / 0.5f, 1});
    scorch.add<SpriteRenderer>("effects/scorch-ground").setOrderInLayer(-31);
    scorch.add<SitOnGround>().lift = 0.12f;
    SceneObject& charMark = s.create("Char", &scorch);
    charMark.transform().setLocalScale({0.85f, 0.75f, 1});
    charMark.add<SpriteRenderer>("effects/scorch", Color::white().withAlpha(0.8f))
        .setOrderInLayer(-30);

    root.add<FireDetect>().firePrefab = "SmallFire";
    auto& box = root.add<BoxCollider>(p.trigger);
    box.setOffset(p.triggerOffset);
    box.setTrigger(true);
    auto& fade = root.add<FadeAway>();
    fade.stopAt = FireDetect::kBurnSeconds;
    fade.fadeFrom = p.fadeFrom;
    fade.fadeSeconds = p.fadeSeconds;
    return root;
}

SceneObject& iceSheet(Scene& s) {
    SceneObject& root = s.create("IceSheet");
    auto& ice = root.add<SpriteRenderer>("effects/ice-sheet", Color::white().withAlpha(0.92f));
    ice.setOrderInLayer(-25);

    Settings frost = stream("effects/frost-crystal", 7, {0.8f, 1.4f}, {0.15f, 0.45f}, {0.1f, 0.2f});
    frost.shape = Settings::Shape::Box;
    frost.boxSize = {1.8f, 0.1f};
    frost.startRotation = {0, 360};
    frost.angularVelocity = {-90, 90};
    frost.colorOverLifetime = {{{0, Color::white().withAlpha(0)},
                                {0.2f, Color::white()},
                                {1, Color::white().withAlpha(0)}}};
    Particles& f = emitter(s, root, "Frost", frost, -24);
    f.object().transform().setLocalPosition({0, 0.3f, 0});

    Settings mist = stream("effects/puff-2", 3, {1.2f, 1.8f}, {0.1f, 0.3f}, {0.4f, 0.7f});
    mist.shape = Settings::Shape::Box;
    mist.boxSize = {1.6f, 0.1f};
    mist.startRotation = {0, 360};
    mist.startColor = hex("#d8f4ffff");
    mist.colorOverLifetime = {{{0, Color::white().withAlpha(0)},
                               {0.3f, Color::white().withAlpha(0.45f)},
                               {1, Color::white().withAlpha(0)}}};
    Particles& m = emitter(s, root, "Mist", mist, -26);
    m.object().transform().setLocalPosition({0, 0.2f, 0});
    return root;
}

SceneObject& freezingPatch(Scene& s) {
    const PatchData& p = data().freezing;
    SceneObject& root = s.create("FreezingPatch");
    if (int layer = layerOf("Projectile"); layer >= 0) root.setLayer(layer);
    root.add<FreezeDetect>().freezePrefab = "IceSheet";
    auto& box = root.add<BoxCollider>(p.trigger);
    box.setOffset(p.triggerOffset);
    box.setTrigger(true);
    auto& fade = root.add<FadeAway>();
    fade.stopAt = FreezeDetect::kFreezeSeconds;
    fade.fadeFrom = p.fadeFrom;
    fade.fadeSeconds = p.fadeSeconds;
    return root;
}

}  // namespace

Bomb& mountBomb(SceneObject& dropPoint, SceneObject& bus) {
    const WeaponData& w = data();
    auto& bomb = dropPoint.add<Bomb>();
    bomb.bombPrefab = w.bombPrefab;
    bomb.fireBombPrefab = w.fireBombPrefab;
    bomb.splitBombPrefab = w.splitBombPrefab;
    bomb.splitChildPrefab = w.splitChildPrefab;
    bomb.particleEffectAtSplitting = w.splitEffect;
    bomb.Bus = &bus;
    bomb.regulatePos = dropPoint.transform().position2D() - bus.transform().position2D();
    return bomb;
}

void registerWeaponTemplates(Engine& engine) {
    Templates& t = engine.templates();
    t.add("BombOrdinary",
          [](Scene& s) -> SceneObject& { return projectile(s, "BombOrdinary", false); });
    t.add("BombFire", [](Scene& s) -> SceneObject& { return projectile(s, "BombFire", true); });
    t.add("BombSplit", [](Scene& s) -> SceneObject& { return projectile(s, "BombSplit", false); });
    t.add("BombOrdinary SPLITTING",
          [](Scene& s) -> SceneObject& { return projectile(s, "BombOrdinary SPLITTING", false); });
    t.add("BombExplosion", bombExplosion);
    t.add("BombSplitEffect", splitEffect);
    t.add("SmallFire", smallFire);
    t.add("BurningPatch", burningPatch);
    t.add("IceSheet", iceSheet);
    t.add("FreezingPatch", freezingPatch);
}

}  // namespace pb
