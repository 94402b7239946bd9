/*
 * Registers the builders of the projectiles, their blasts and the patches of fire and ice they
 * leave, and loads the bomb launcher. Each builder makes a new object in the scene it is given,
 * from one kit of content and tuning that the registered lambdas share. The data decides how a
 * projectile looks and hits, while effects refer to one another by template name: a projectile
 * names its explosion and its ground fire, and a patch names the flame or ice it spawns. Such
 * names must therefore match what registerWeaponTemplates adds.
 */
#include "content/templates/WeaponTemplates.h"

#include <memory>

#include "content/ContentKit.h"
#include "content/templates/WeaponTuning.h"
#include "content/templates/weapons/BusWeaponTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/Aiming.h"
#include "weapons/BigDynamite.h"
#include "weapons/Bomb.h"
#include "weapons/FadeAway.h"
#include "weapons/FireDetect.h"
#include "weapons/FreezeDetect.h"
#include "weapons/ImpactSpawner.h"
#include "weapons/ScreenShake.h"
#include "weapons/SitOnGround.h"

namespace pb {
namespace {

using Settings = ParticleSettings;

// What the weapon templates of one engine share.
struct WeaponKit {
    // The template lambdas hold this kit, so both pointers keep their targets alive as long as the
    // templates can be called.
    std::shared_ptr<ContentKit> content;
    std::shared_ptr<const WeaponTuning> tuning;
};

// ---- projectiles --------------------------------------------------------------

void removeOnImpact(ImpactSpawner& impact) {
    // The callback captures nothing: the spawner is handed to it, and the scene comes from the
    // global accessor at the time of the impact.
    impact.onImpact.push_back([](ImpactSpawner& s) { scene().destroy(&s.object()); });
}

// The name picks the tuning entry and becomes the object's name; an unknown one gets the default
// entry instead of failing. The fuse flag adds a separate cord with a flame, whereas litFuse in
// the data lights a fuse that is part of the picture.
SceneObject& projectile(Scene& s, WeaponKit& kit, const char* name, bool fuse) {
    const WeaponTuning& w = *kit.tuning;
    const WeaponTuning::Projectile& d = w.projectile(name);
    SceneObject& root = s.create(name);
    root.tag = "Bomb";
    root.setLayer(kit.content->layer("Projectile"));

    // The launcher plays the particles of the first child for a fire bomb;
    // every bomb has the child so that the rule holds for all of them.
    SceneObject& sparks = s.create("FuseSparks", &root);
    // Being the first child depends on the order of creation, so this object has to be made before
    // the halo, the fuse and the trail.
    sparks.transform().setLocalPosition({w.fuseTip, 0});
    // A bomb without a fuse still gets a particle component, but one that neither starts on
    // creation nor emits over time.
    Settings quiet;
    quiet.playOnCreate = false;
    quiet.rateOverTime = 0;
    quiet.maxParticles = 1;
    auto& sp =
        sparks.add<Particles>(fuse ? kit.content->particles().settings("FuseSparks") : quiet);
    // The layers are stacked round d.order: with an order of 5 the halo is at 4, the picture at 5,
    // the cord at 6, and the flame and sparks at 7.
    sp.setOrderInLayer(d.order + 2);

    auto& sprite = root.add<SpriteRenderer>(d.sprite);
    sprite.setOrderInLayer(d.order);
    // A soft light halo keeps a dark bomb readable over the night sky and
    // the brick of the schools alike.
    SceneObject& halo = s.create("Halo", &root);
    // The tuning allows a halo size of 0, which scales the glow away to nothing.
    halo.transform().setLocalScale({d.haloSize, d.haloSize, 1});
    halo.add<SpriteRenderer>("effects/glow", Color::hex("#fff8e0a0")).setOrderInLayer(d.order - 1);

    if (fuse) {
        SceneObject& cord = s.create("Fuse", &root);
        cord.transform().setLocalPosition({w.fusePosition, 0});
        cord.transform().setLocalRotationZ(w.fuseRotation);
        cord.add<SpriteRenderer>("weapons/fuse").setOrderInLayer(d.order + 1);
        SceneObject& flame = s.create("FuseFlame", &root);
        // The flame hangs on the root and not on the cord, so a change to the cord's position or
        // rotation needs a matching change to fuseTip, which also places the sparks.
        flame.transform().setLocalPosition({w.fuseTip, 0});
        flame.add<SpriteRenderer>("weapons/fuse-flame-1").setOrderInLayer(d.order + 2);
        auto flicker = std::make_shared<AnimationClip>("Flicker", 0.16f, true);
        // Width and height move against each other, from 0.85 by 1.1 to 1.15 by 0.85 and back, so
        // the flame seems to squash and stretch. Equal first and last keys keep the loop smooth.
        flicker->curve("", AnimationClip::Property::ScaleX,
                       {{0, 0.85f}, {0.08f, 1.15f}, {0.16f, 0.85f}});
        flicker->curve("", AnimationClip::Property::ScaleY,
                       {{0, 1.1f}, {0.08f, 0.85f}, {0.16f, 1.1f}});
        flame.add<ClipPlayer>().addClip(flicker);
    }

    if (d.litFuse) {
        // A fuse drawn on the picture burns at its end, sparks trailing.
        SceneObject& flame = s.create("FuseFlame", &root);
        // This tip belongs to the single projectile, since it depends on where its picture has the
        // fuse; w.fuseTip above is shared.
        flame.transform().setLocalPosition({d.fuseTip, 0});
        flame.transform().setLocalScale({0.6f, 0.6f, 1});
        flame.add<SpriteRenderer>("weapons/fuse-flame-1").setOrderInLayer(d.order + 2);
        auto flicker = std::make_shared<AnimationClip>("Flicker", 0.16f, true);
        flicker->sprites("", {{0, "weapons/fuse-flame-1"}, {0.08f, "weapons/fuse-flame-2"}});
        // The keys lie round the 0.6 scale set above, not round 1; a change to that scale should
        // be carried over to them.
        flicker->curve("", AnimationClip::Property::ScaleY,
                       {{0, 0.66f}, {0.08f, 0.5f}, {0.16f, 0.66f}});
        flame.add<ClipPlayer>().addClip(flicker);
        SceneObject& burning = s.create("FuseBurning", &root);
        burning.transform().setLocalPosition({d.fuseTip, 0});
        kit.content->particles().build(s, burning, "FuseBurning");
    }
    if (!d.trail.empty()) {
        SceneObject& trail = s.create("Trail", &root);
        kit.content->particles().build(s, trail, d.trail);
    }
    if (!d.frames.empty()) {
        // Wings flap (or a grenade tumbles) through the picture cycle; a toy
        // that lands on empty ground swells before it goes off.
        auto& clips = root.add<ClipPlayer>();
        std::vector<std::pair<float, std::string>> keys;
        // Each frame starts at its index times frameSeconds, and the cycle is one step longer than
        // the last key so that the last frame gets its full time. Three frames of 0.1 s give keys
        // at 0, 0.1 and 0.2 in a cycle of 0.3 s.
        for (size_t i = 0; i < d.frames.size(); ++i)
            keys.emplace_back(static_cast<float>(i) * d.frameSeconds, d.frames[i]);
        float cycle = static_cast<float>(d.frames.size()) * d.frameSeconds;
        auto flap = std::make_shared<AnimationClip>("Flap", cycle, true);
        flap->sprites("", keys);
        clips.addClip(flap);
        // Flap is named as the default because the player also holds the growing clips, which are
        // meant to run when asked for by name.
        clips.setDefaultClip("Flap");
        for (const char* growing : {"BlueBirdIsGrowing", "ChickenIsGrowing"}) {
            auto grow = std::make_shared<AnimationClip>(growing, 2, false);
            // With a growTo of 2 the figure reaches 2 by 2 at 1.6 s, 1.8 wide and 2.2 high at 1.8
            // s, then 2.2 wide and 1.8 high at 2 s. The clip does not loop.
            grow->curve("", AnimationClip::Property::ScaleX,
                        {{0, 1}, {1.6f, d.growTo}, {1.8f, d.growTo * 0.9f}, {2, d.growTo * 1.1f}},
                        AnimationClip::Interpolation::Smooth);
            grow->curve("", AnimationClip::Property::ScaleY,
                        {{0, 1}, {1.6f, d.growTo}, {1.8f, d.growTo * 1.1f}, {2, d.growTo * 0.9f}},
                        AnimationClip::Interpolation::Smooth);
            // It flaps harder as it swells, then flushes red before the pop.
            std::vector<std::pair<float, std::string>> fast;
            // Twenty keys 0.1 s apart fill the 2 s clip, whatever frameSeconds says. The remainder
            // wraps round the frames, so with three of them key 4 shows frame 1; the list cannot
            // be empty in this branch.
            for (int k = 0; k < 20; ++k)
                fast.emplace_back(k * 0.1f, d.frames[static_cast<size_t>(k) % d.frames.size()]);
            grow->sprites("", fast);
            // Red is left alone while green and blue fall together from 1.4 s on, which tints the
            // picture red. Both curves must stay alike or the hue shifts.
            grow->curve("", AnimationClip::Property::ColorG, {{0, 1}, {1.4f, 1}, {2, 0.55f}});
            grow->curve("", AnimationClip::Property::ColorB, {{0, 1}, {1.4f, 1}, {2, 0.55f}});
            clips.addClip(grow);
        }
    }

    auto& body = root.add<Body>(BodyType::Dynamic);
    // Continuous collision keeps a fast projectile from passing through a thin collider between
    // two physics steps.
    body.setContinuous(true);
    body.setAngularDamping(d.angularDamping);
    // One shape is used: with box set the radius has no effect, and without it boxSize has none.
    // The offset applies to either.
    if (d.box) {
        auto& box = root.add<BoxCollider>(d.boxSize);
        box.setOffset(d.offset);
    } else {
        auto& collider = root.add<CircleCollider>(d.radius);
        collider.setOffset(d.offset);
    }

    auto& impact = root.add<ImpactSpawner>();
    impact.threshold = d.threshold;
    impact.delay = d.delay;
    impact.offset = d.blastOffset;
    impact.explosionForceY = d.explosionForceY;
    impact.explosionTemplate = d.explosion;
    // Any projectile of the bomb bus sets the ground alight while the fire
    // bomb is the chosen alteration; the wild-fire grenades do on theirs.
    impact.fireParticle = d.fire;
    std::string n = name;
    // Part of the name is enough, so several projectiles in the data can share the behaviour;
    // renaming an entry can switch it on or off.
    if (n.find("ToyGun") != std::string::npos)
        root.add<Aiming>().AimTargetPrefab = w.toyGun.aimMarker;
    if (n.find("BigDynamite") != std::string::npos)
        root.add<BigDynamite>().littleDynamitePrefab = w.dynamite.little;
    removeOnImpact(impact);
    return root;
}

// ---- effects ------------------------------------------------------------------

SceneObject& bombExplosion(Scene& s, WeaponKit& kit) {
    const WeaponTuning& w = *kit.tuning;
    SceneObject& root = s.create("BombExplosion");
    kit.content->particles().build(s, root, "BombExplosion");
    auto& shake = root.add<ScreenShake>();
    shake.amplitude = w.shakeAmplitude;
    shake.seconds = w.shakeSeconds;
    shake.frequency = w.shakeFrequency;
    // The whole blast goes after its lifetime, so particles or a shake that would last longer are
    // cut short.
    s.destroy(&root, w.explosionLifetime);
    return root;
}

// Sets no lifetime of its own, unlike the blast; its removal is up to whatever spawns it.
SceneObject& smallFire(Scene& s, WeaponKit& kit) {
    SceneObject& root = s.create("SmallFire");
    kit.content->particles().build(s, root, "SmallFire");
    return root;
}

SceneObject& burningPatch(Scene& s, WeaponKit& kit) {
    const WeaponTuning::Patch& p = kit.tuning->burning;
    SceneObject& root = s.create("BurningPatch");
    root.setLayer(kit.content->layer("Projectile"));
    // The fires are lit either side of the first child.
    s.create("FirePlace", &root);

    // The burnt grass: a soft shadow with a blotchy char mark in it.
    SceneObject& scorch = s.create("Scorch", &root);
    // A scorchSize of 2 by 0.5 leaves the picture at its own scale; 3 by 0.4 gives scales of 1.5
    // and 0.8.
    scorch.transform().setLocalScale({p.scorchSize.x / 2, p.scorchSize.y / 0.5f, 1});
    scorch.add<SpriteRenderer>("effects/scorch-ground").setOrderInLayer(-31);
    scorch.add<SitOnGround>().lift = 0.12f;
    // As a child of the scorch, the mark takes over its scale and follows it to the ground, so it
    // needs no SitOnGround. Its order of -30 puts it just above the scorch at -31.
    SceneObject& charMark = s.create("Char", &scorch);
    charMark.transform().setLocalScale({0.85f, 0.75f, 1});
    charMark.add<SpriteRenderer>("effects/scorch", Color::white().withAlpha(0.8f))
        .setOrderInLayer(-30);

    // A template name, looked up apart from this function: it has to match the "SmallFire"
    // registered below.
    root.add<FireDetect>().firePrefab = "SmallFire";
    auto& box = root.add<BoxCollider>(p.trigger);
    box.setOffset(p.triggerOffset);
    box.setTrigger(true);
    auto& fade = root.add<FadeAway>();
    // The stop time comes from FireDetect's own constant, so the two cannot drift apart. fadeFrom
    // and fadeSeconds come from the data and need checking against it when the burn time changes.
    fade.stopAt = FireDetect::kBurnSeconds;
    fade.fadeFrom = p.fadeFrom;
    fade.fadeSeconds = p.fadeSeconds;
    return root;
}

SceneObject& iceSheet(Scene& s, WeaponKit& kit) {
    SceneObject& root = s.create("IceSheet");
    auto& ice = root.add<SpriteRenderer>("effects/ice-sheet", Color::white().withAlpha(0.92f));
    // Drawn above the scorch and its char mark, at -31 and -30, where ice and burnt ground
    // overlap.
    ice.setOrderInLayer(-25);
    kit.content->particles().build(s, root, "IceSheet");
    return root;
}

// Works like burningPatch with ice for fire, but has no placeholder child and no ground mark; the
// sheet is a template of its own, spawned by name.
SceneObject& freezingPatch(Scene& s, WeaponKit& kit) {
    const WeaponTuning::Patch& p = kit.tuning->freezing;
    SceneObject& root = s.create("FreezingPatch");
    root.setLayer(kit.content->layer("Projectile"));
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

// Only copies template names, so the bombs themselves are not built here. Both objects must
// already be in position: regulatePos is taken once, and a drop point at (1.5, 2.2) with the bus
// at (1, 3) gives (0.5, -0.8).
Bomb& mountBomb(SceneObject& dropPoint, SceneObject& bus, const WeaponTuning& w) {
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

void registerWeaponTemplates(Engine& engine, const std::shared_ptr<ContentKit>& content,
                             const std::shared_ptr<const WeaponTuning>& tuning) {
    auto kit = std::make_shared<WeaponKit>(WeaponKit{content, tuning});
    Templates& t = engine.templates();
    for (const char* name : {"BombOrdinary", "BombSplit", "BombOrdinary SPLITTING"})
        t.add(name,
              [kit, name](Scene& s) -> SceneObject& { return projectile(s, *kit, name, false); });
    // Apart from the loop above because it is the one projectile registered with the separate
    // fuse.
    t.add("BombFire",
          [kit](Scene& s) -> SceneObject& { return projectile(s, *kit, "BombFire", true); });
    t.add("BombExplosion", [kit](Scene& s) -> SceneObject& { return bombExplosion(s, *kit); });
    t.add("BombSplitEffect", [kit](Scene& s) -> SceneObject& {
        return kit->content->particles().spawn(s, "BombSplitEffect");
    });
    t.add("SmallFire", [kit](Scene& s) -> SceneObject& { return smallFire(s, *kit); });
    t.add("BurningPatch", [kit](Scene& s) -> SceneObject& { return burningPatch(s, *kit); });
    t.add("IceSheet", [kit](Scene& s) -> SceneObject& { return iceSheet(s, *kit); });
    t.add("FreezingPatch", [kit](Scene& s) -> SceneObject& { return freezingPatch(s, *kit); });
    // Adds the projectiles known only from the data. It has to come after the fixed names: has()
    // then skips them, so "BombFire" keeps its fuse instead of meeting a second registration
    // without one.
    for (const auto& [name, d] : tuning->projectiles) {
        if (t.has(name)) continue;
        // The lambda needs a string of its own, since the template may be called long after this
        // loop; c_str() then stays valid during the call.
        std::string n = name;
        t.add(n,
              [kit, n](Scene& s) -> SceneObject& { return projectile(s, *kit, n.c_str(), false); });
    }
    registerBusWeaponEffects(engine, content, tuning);
}

}  // namespace pb
