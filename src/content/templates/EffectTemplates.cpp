#include "content/templates/EffectTemplates.h"

#include "content/ParticleKit.h"

#include "platform/engine/Engine.h"
#include "platform/render/Particles.h"

namespace pb {
namespace {

using fx::burst;
using fx::emitter;
using fx::fadeOut;

using Settings = ParticleSettings;

Color hex(const char* h) {
    return Color::hex(h);
}

SceneObject& busExplosion(Scene& s) {
    SceneObject& root = s.create("BusExplosion");
    Settings flash =
        burst("effects/explosion-flash", 1, {0.25f, 0.25f}, {0, 0}, {3.2f, 3.2f}, 0.3f);
    flash.sizeOverLifetime = {{{0, 0.6f}, {0.3f, 1.f}, {1, 1.3f}}};
    flash.colorOverLifetime = {{{0, Color::white()}, {1, Color::white().withAlpha(0)}}};
    flash.blend = Renderer::Blend::Additive;
    emitter(s, root, "Flash", flash, 1003);

    Settings fire = burst("effects/fireball", 18, {0.5f, 0.9f}, {1.5f, 4.5f}, {0.7f, 1.4f}, 0.3f);
    fire.drag = 2.5f;
    fire.colorOverLifetime = {
        {{0, hex("#ffe08aff")}, {0.5f, hex("#ff7a1aff")}, {1, hex("#5a2a1200")}}};
    emitter(s, root, "Fireball", fire, 1002);

    Settings smoke = burst("effects/puff", 14, {1.2f, 2.2f}, {0.5f, 2.0f}, {1.0f, 1.8f}, 0.3f);
    smoke.gravity = {0, 0.8f};
    smoke.drag = 1.2f;
    smoke.startColor = {hex("#6b6b6bff"), hex("#3d3d3dff")};
    smoke.colorOverLifetime = {
        {{0, Color::white().withAlpha(0.9f)}, {1, Color::white().withAlpha(0)}}};
    smoke.sizeOverLifetime = {{{0, 0.6f}, {1, 1.6f}}};
    emitter(s, root, "Smoke", smoke, 1001);

    Settings debris = burst("effects/debris-plank", 10, {1.0f, 1.6f}, {4, 8}, {0.25f, 0.45f}, 0.3f);
    debris.gravity = {0, -14};
    debris.angularVelocity = {-540, 540};
    debris.startColor = {hex("#ffc928ff"), hex("#e0a400ff")};
    emitter(s, root, "Debris", debris, 1004);

    Settings sparks = burst("effects/spark", 24, {0.3f, 0.7f}, {5, 10}, {0.15f, 0.3f}, 0.3f);
    sparks.gravity = {0, -6};
    sparks.blend = Renderer::Blend::Additive;
    emitter(s, root, "Sparks", sparks, 1005);

    s.destroy(&root, 2.5f);
    return root;
}

SceneObject& fireworkBurst(Scene& s) {
    SceneObject& root = s.create("FireworkBurst");
    Settings b = burst("effects/spark", 60, {0.9f, 1.4f}, {3, 5}, {0.18f, 0.3f}, 0.3f);
    b.shape = Settings::Shape::Point;
    b.gravity = {0, -2.5f};
    b.drag = 1.4f;
    b.blend = Renderer::Blend::Additive;
    b.startColor = {hex("#ffd23fff"), hex("#ff5da2ff")};
    b.colorOverLifetime = {
        {{0, Color::white()}, {0.7f, Color::white()}, {1, Color::white().withAlpha(0)}}};
    emitter(s, root, "Sparks", b, 900).setSortingLayer("Background");
    s.destroy(&root, 2.f);
    return root;
}

}  // namespace

SceneObject& buildConfetti(Scene& s, SceneObject* parent) {
    SceneObject& root = s.create("Confetti", parent);
    Settings c;
    c.sprite = "effects/confetti";
    c.looping = false;
    c.duration = 3;
    c.rateOverTime = 0;
    c.bursts = {{0, 90, 90, 1, 0.1f}, {0.8f, 60, 60, 1, 0.1f}};
    c.startLifetime = {3.5f, 5};
    c.startSpeed = {0.5f, 2.5f};
    c.startSize = {0.14f, 0.24f};
    c.startRotation = {0, 360};
    c.angularVelocity = {-360, 360};
    c.gravity = {0, -1.6f};
    c.drag = 0.6f;
    c.shape = Settings::Shape::Box;
    c.boxSize = {22, 0.5f};
    c.space = Settings::Space::World;
    c.startColor = {hex("#ff5da2ff"), hex("#35e0ffff")};
    c.colorOverLifetime = {
        {{0, Color::white()}, {0.85f, Color::white()}, {1, Color::white().withAlpha(0)}}};
    c.maxParticles = 200;
    auto& p = root.add<Particles>(c);
    p.setSortingLayer("dialog");
    p.setOrderInLayer(50);
    return root;
}

void registerEffectTemplates(Engine& engine) {
    engine.templates().add("BusExplosion", busExplosion);
    engine.templates().add("FireworkBurst", fireworkBurst);
}

}  // namespace pb
