/*
 * Registers the effect templates of the bus weapons and mounts the launchers on a bus. The
 * registered functions run later, whenever a scene spawns a template by name, and share one Kit
 * that holds the particle recipes and the tuning. The mount functions add a launcher component,
 * copy the names of its projectiles or explosions from the tuning and link it to the bus and its
 * muzzles. The two halves meet in names: mountLaser refers to beams that registerBusWeaponEffects
 * must have registered under the same spelling.
 */
#include "content/templates/weapons/BusWeaponTemplates.h"

#include "content/ContentKit.h"
#include "content/templates/WeaponTuning.h"
#include "platform/engine/Engine.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/Blasters.h"
#include "weapons/Dynamite.h"
#include "weapons/FadeAway.h"
#include "weapons/Laser.h"
#include "weapons/ScreenShake.h"
#include "weapons/ToyGun.h"

namespace pb {
namespace {

// What the template functions need after registration has returned. They hold it through shared
// pointers, so the recipes and the tuning live as long as the templates do.
struct Kit {
    std::shared_ptr<ContentKit> content;
    std::shared_ptr<const WeaponTuning> tuning;
};

// A blast from its particle recipe, shaking the screen by its weight.
SceneObject& blast(Scene& s, const Kit& kit, const char* name, float weight) {
    const WeaponTuning& w = *kit.tuning;
    SceneObject& root = s.create(name);
    kit.content->particles().build(s, root, name);
    // Weight scales both strength and duration: 1.3 for the dynamite shakes 1.3 times as hard and
    // as long as the tuning's base values, at the same frequency. A weight of zero or less gives a
    // blast without a shake.
    if (weight > 0) {
        auto& shake = root.add<ScreenShake>();
        shake.amplitude = w.shakeAmplitude * weight;
        shake.seconds = w.shakeSeconds * weight;
        shake.frequency = w.shakeFrequency;
    }
    // The removal is only scheduled here, so the caller still receives a live object.
    s.destroy(&root, w.explosionLifetime);
    return root;
}

SceneObject& aimMarker(Scene& s) {
    SceneObject& root = s.create("AimMarker");
    root.add<SpriteRenderer>("weapons/aim-marker", Color::white().withAlpha(0.9f))
        .setOrderInLayer(40);
    // It spins and pulses, so the chased enemy stands out in a crowd.
    auto spin = std::make_shared<AnimationClip>("Spin", 1.2f, true);
    // One full turn in 1.2 seconds. The start and end angles look alike, and the scale also ends
    // on its first value, so each repeat joins the last without a jump.
    spin->curve("", AnimationClip::Property::RotationZ, {{0, 0}, {1.2f, -360}});
    spin->curve("", AnimationClip::Property::ScaleX, {{0, 0.9f}, {0.6f, 1.1f}, {1.2f, 0.9f}},
                AnimationClip::Interpolation::Smooth);
    spin->curve("", AnimationClip::Property::ScaleY, {{0, 0.9f}, {0.6f, 1.1f}, {1.2f, 0.9f}},
                AnimationClip::Interpolation::Smooth);
    root.add<ClipPlayer>().addClip(spin);
    return root;
}

// A beam lasts a blink: bright at once, then gone. It is one unit long
// along its x; the laser stretches it to where it ends.
SceneObject& beam(Scene& s, const Kit& kit, const char* name, const char* sprite,
                  const char* glow) {
    const WeaponTuning::LaserLauncher& l = kit.tuning->laser;
    SceneObject& root = s.create(name);
    // Only the thickness is set here; x stays 1 because the laser stretches it later.
    root.transform().setLocalScale({1, l.beamWidth / 0.5625f, 1});
    SceneObject& halo = s.create("Glow", &root);
    // The halo is a child, so this multiplies the beam's own scale: 2.4 times its thickness and
    // exactly its length, even after the laser stretches the root.
    halo.transform().setLocalScale({1, 2.4f, 1});
    auto& g = halo.add<SpriteRenderer>(sprite, Color::hex(glow));
    // One below the core's 1010, so the halo is drawn under the bright line.
    g.setOrderInLayer(1009);
    g.blend = Renderer::Blend::Additive;
    auto& core = root.add<SpriteRenderer>(sprite);
    core.setOrderInLayer(1010);
    core.blend = Renderer::Blend::Additive;
    auto& fade = root.add<FadeAway>();
    fade.stopAt = 0;
    // The two shares add up to beamSeconds: with 0.2 seconds they are 0.08 and 0.12. Change them
    // together to keep that total.
    fade.fadeFrom = l.beamSeconds * 0.4f;
    fade.fadeSeconds = l.beamSeconds * 0.6f;
    return root;
}

// Where a beam ends: a flash and sparks, and a mark left a little while.
SceneObject& beamHit(Scene& s, const Kit& kit, const char* name, const char* mark) {
    SceneObject& root = s.create(name);
    kit.content->particles().build(s, root, name);
    // The mark hangs under the same root as the sparks, so whatever removes the root takes both.
    SceneObject& stain = s.create("Mark", &root);
    stain.transform().setLocalScale({0.55f, 0.3f, 1});
    stain.add<SpriteRenderer>(mark, Color::white().withAlpha(0.85f)).setOrderInLayer(-29);
    auto& fade = root.add<FadeAway>();
    fade.stopAt = 0.2f;
    fade.fadeFrom = 1.2f;
    fade.fadeSeconds = 1.0f;
    return root;
}

}  // namespace

void registerBusWeaponEffects(Engine& engine, const std::shared_ptr<ContentKit>& content,
                              const std::shared_ptr<const WeaponTuning>& tuning) {
    // The lambdas below capture this pointer by value, since they outlive this call.
    auto kit = std::make_shared<Kit>(Kit{content, tuning});
    Templates& t = engine.templates();
    struct Blast {
        const char* name;
        float weight;
    };
    // Each name serves as template name, object name and particle recipe, so the three must match.
    // The lambdas keep only the character pointer, which is why the names have to be string
    // literals.
    for (Blast b : {Blast{"ToyExplosion", 0.6f}, Blast{"DynamiteExplosion", 1.3f},
                    Blast{"LittleTntExplosion", 0.35f}, Blast{"GrenadeExplosion", 0.4f},
                    Blast{"WildFireExplosion", 0.5f}})
        t.add(b.name,
              [kit, b](Scene& s) -> SceneObject& { return blast(s, *kit, b.name, b.weight); });
    t.add("AimMarker", [](Scene& s) -> SceneObject& { return aimMarker(s); });
    t.add("LaserBeam", [kit](Scene& s) -> SceneObject& {
        return beam(s, *kit, "LaserBeam", "weapons/laser-beam", "#ff3a4a90");
    });
    t.add("LaserFreezeBeam", [kit](Scene& s) -> SceneObject& {
        return beam(s, *kit, "LaserFreezeBeam", "weapons/laser-freeze-beam", "#6fe3ff90");
    });
    t.add("LaserHit", [kit](Scene& s) -> SceneObject& {
        return beamHit(s, *kit, "LaserHit", "effects/scorch");
    });
    t.add("LaserFreezeHit", [kit](Scene& s) -> SceneObject& {
        return beamHit(s, *kit, "LaserFreezeHit", "effects/frost-crystal");
    });
    t.add("DynamiteSplitEffect", [kit](Scene& s) -> SceneObject& {
        return kit->content->particles().spawn(s, "DynamiteSplitEffect");
    });
}

ToyGun& mountToyGun(SceneObject& bus, SceneObject& muzzle1, SceneObject& muzzle2,
                    const WeaponTuning& w) {
    // The gun sits on the bus itself and keeps plain links to the two muzzles, while the names of
    // both bombs come from the tuning.
    auto& gun = bus.add<ToyGun>();
    gun.Bomb1 = w.toyGun.bomb1;
    gun.Bomb2 = w.toyGun.bomb2;
    gun.point1 = &muzzle1;
    gun.point2 = &muzzle2;
    gun.Bus = &bus;
    return gun;
}

Laser& mountLaser(SceneObject& bus, SceneObject& body, SceneObject& muzzle1, SceneObject& muzzle2,
                  const WeaponTuning& w) {
    auto& laser = bus.add<Laser>();
    laser.explosionPrefab = w.laser.explosion;
    laser.freezingExplosionPrefab = w.laser.freezingExplosion;
    laser.point1 = &muzzle1;
    laser.point2 = &muzzle2;
    laser.Bus = &bus;
    // These three names are fixed in code, unlike the explosions above. Renaming a beam template
    // means changing it here as well.
    laser.FreezeOnExplosion = "FreezingPatch";
    laser.beamPrefab = "LaserBeam";
    laser.freezingBeamPrefab = "LaserFreezeBeam";
    // The guns light up only while they fire: a glow on each muzzle.
    Scene& s = bus.scene();
    // The glows are grouped under one object so that a single switch shows or hides both. Its
    // parent is the body, so they move with it.
    SceneObject& guns = s.create("Guns", &body);
    for (SceneObject* muzzle : {&muzzle1, &muzzle2}) {
        SceneObject& glow = s.create("MuzzleGlow", &guns);
        // The position is copied once, at mounting, so the muzzles must already be in place.
        glow.transform().setPosition(muzzle->transform().position());
        auto& sprite = glow.add<SpriteRenderer>("weapons/laser-flash");
        sprite.setOrderInLayer(12);
        sprite.blend = Renderer::Blend::Additive;
        auto& clips = glow.add<ClipPlayer>();
        for (auto [name, length] :
             {std::pair{"LaserAnim", 1.46f}, std::pair{"LaserAnimLonger", 2.1f}}) {
            // Both clips hold the same pulse and differ only in length, so the laser can pick the
            // one that suits how long it fires.
            auto clip = std::make_shared<AnimationClip>(name, length, false);
            std::vector<AnimationClip::Key> pulse;
            // Two keys every 0.16 seconds: scale 0.35 at 0, 0.6 at 0.04, back to 0.35 at 0.16, 0.6
            // at 0.20 and so on. That is a quick flare and a slower shrink.
            for (float t = 0; t <= length; t += 0.16f) {
                pulse.emplace_back(t, 0.35f);
                pulse.emplace_back(t + 0.04f, 0.6f);
            }
            clip->curve("", AnimationClip::Property::ScaleX, pulse);
            clip->curve("", AnimationClip::Property::ScaleY, pulse);
            clips.addClip(clip);
        }
        clips.playAutomatically = false;
    }
    // Switched off only after everything is built; the laser turns it on through its Guns link.
    guns.setActive(false);
    laser.Guns = &guns;
    return laser;
}

Dynamite& mountDynamite(SceneObject& dropPoint, SceneObject& bus, const WeaponTuning& w) {
    auto& dynamite = dropPoint.add<Dynamite>();
    dynamite.dynamitePrefab = w.dynamite.stick;
    dynamite.littleDynamitePrefab = w.dynamite.little;
    dynamite.particleEffectAtSplitting = w.dynamite.splitEffect;
    dynamite.Bus = &bus;
    // The offset from the bus to the drop point in world axes, measured now: a point at (3, 1) on
    // a bus at (2, 4) gives (1, -3). Both objects must have their final layout positions before
    // this call.
    dynamite.regulatePos = dropPoint.transform().position2D() - bus.transform().position2D();
    return dynamite;
}

Blasters& mountBlasters(SceneObject& muzzle, SceneObject& bus, const WeaponTuning& w) {
    // Like the dynamite, this component lives on the part it fires from and not on the bus, so the
    // bus is linked separately.
    auto& blasters = muzzle.add<Blasters>();
    blasters.grenadePrefab1 = w.blasters.grenade1;
    blasters.grenadePrefab2 = w.blasters.grenade2;
    blasters.grenadePrefabGreen = w.blasters.wild;
    blasters.Bus = &bus;
    return blasters;
}

}  // namespace pb
