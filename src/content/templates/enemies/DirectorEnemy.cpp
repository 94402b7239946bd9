/*
 * Makes a tank with a driver out of the common enemy skeleton and registers the particle effects
 * it sets off. finishDirector works in two stages: first what needs only the root (numbers, effect
 * names, colliders, life bar), then what needs the skeleton (animations, driver, loose parts,
 * muzzle, exhaust). The animations are built in code from the layout's rest pose, and their curves
 * find the parts by path from the root, where the animator sits. The effect names written into the
 * controller must match those registered at the end.
 */
#include "content/templates/enemies/DirectorEnemy.h"

#include <memory>

#include "content/ContentKit.h"
#include "content/templates/enemies/EnemyClips.h"
#include "content/templates/enemies/EnemyKit.h"
#include "enemies/CheckCollision.h"
#include "enemies/EnemyDirectorController.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/Layout.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {
namespace {

using P = AnimationClip::Property;
using K = AnimationClip::Key;

// The tank's animations: rolling tracks while it drives, the gun's recoil
// on each shot, the driver waving his megaphone when the bus is down, and
// the turret knocked askew as it blows up.
ControllerRef tankAnimations(const Rig& rig) {
    // A part the rig doesn't know gives an empty path instead of an error, so a renamed layout
    // part has to be renamed here as well.
    auto path = [&](const char* part) { return rig.at(part).path; };
    // Each wheel makes one whole turn per loop, so the jump from -360 back to 0 can't be seen. The
    // other curves of this clip also end on the value or picture cycle they began with.
    auto roll = std::make_shared<AnimationClip>("Run", 0.6f, true);
    for (const char* wheel :
         {"WheelBack", "Wheel1", "Wheel2", "Wheel3", "Wheel4", "Wheel5", "WheelFront"})
        roll->curve(path(wheel), P::RotationZ, {K(0, 0), K(0.6f, -360)});
    // For a sprite curve the picture's name travels in the key's text and the number stays 0. Step
    // interpolation holds each picture until the next key: a swap every 0.15 s, the last one
    // lasting from 0.45 to the loop's end at 0.6.
    std::vector<K> track{K(0, 0), K(0.15f, 0), K(0.3f, 0), K(0.45f, 0)};
    track[0].text = "enemies/director-tank-track-1";
    track[1].text = "enemies/director-tank-track-2";
    track[2].text = "enemies/director-tank-track-1";
    track[3].text = "enemies/director-tank-track-2";
    roll->curve(path("Track"), P::Sprite, track, AnimationClip::Interpolation::Step);
    roll->curve(path("Hull"), P::PositionY,
                {K(0, 0), K(0.15f, 0.015f), K(0.3f, 0), K(0.45f, 0.015f), K(0.6f, 0)});
    roll->curve(path("Flag"), P::RotationZ, {K(0, -4), K(0.3f, 6), K(0.6f, -4)});

    // Position keys replace the part's local position, so the recoil is built around the rest
    // place: a barrel resting at x = 1 goes to 0.7 at 0.3 s and is back at 1 by 0.8 s.
    float barrelX = rig.at("Barrel").position.x;
    auto fire = std::make_shared<AnimationClip>("fire", 1.5f, false);
    // The shot leaves a quarter second after the order; the gun kicks back.
    fire->curve(path("Barrel"), P::PositionX,
                {K(0, barrelX), K(0.25f, barrelX), K(0.3f, barrelX - 0.3f), K(0.8f, barrelX)});
    // Turret and hull use the barrel's kick times, 0.25 and 0.3, so the whole tank jolts at once;
    // change them together. They settle one after the other, the hull at 0.6, the turret at 0.7
    // and the barrel at 0.8.
    fire->curve(path("Turret"), P::RotationZ, {K(0, 0), K(0.25f, 0), K(0.3f, 3), K(0.7f, 0)});
    fire->curve(path("Hull"), P::RotationZ, {K(0, 0), K(0.25f, 0), K(0.3f, 1), K(0.6f, 0)});
    fire->curve(path("DirectorUpperArmR"), P::RotationZ,
                {K(0, 62), K(0.2f, 140), K(0.6f, 140), K(1.2f, 62)});

    auto cheer = std::make_shared<AnimationClip>("win", 0.7f, true);
    cheer->curve(path("DirectorUpperArmR"), P::RotationZ, {K(0, 150), K(0.35f, 175), K(0.7f, 150)});
    cheer->curve(path("DirectorUpperArmL"), P::RotationZ, {K(0, 140), K(0.35f, 160), K(0.7f, 140)});
    cheer->curve(
        path("Director"), P::PositionY,
        {K(0, rig.at("Director").position.y), K(0.35f, rig.at("Director").position.y + 0.12f),
         K(0.7f, rig.at("Director").position.y)});

    // Plays once and ends on tilted poses instead of returning to rest, and the controller below
    // has no timed way out of it.
    auto wreck = std::make_shared<AnimationClip>("die", 1.0f, false);
    wreck->curve(path("Turret"), P::RotationZ, {K(0, 0), K(0.3f, 14), K(1, 10)});
    wreck->curve(path("Barrel"), P::RotationZ, {K(0, 0), K(0.3f, -18), K(1, -24)});
    wreck->curve(path("Hatch"), P::RotationZ, {K(0, 18), K(0.2f, 80), K(1, 95)});
    wreck->curve(path("Director"), P::RotationZ, {K(0, 0), K(0.3f, -20), K(1, -35)});

    auto c = std::make_shared<AnimatorController>();
    // Here "damage" is a trigger that orders a shot, whereas enemyAnimations has a boolean of that
    // name that holds a state.
    c->trigger("damage").trigger("win").trigger("die");
    c->state("Run", roll);
    c->state("fire", fire);
    // A state without a clip: after a shot has played to its end the tank stands with its tracks
    // still. No transition leads back to "Run".
    c->state("stand", nullptr);
    c->state("win", cheer);
    c->state("die", wreck);
    c->fromAnyState("fire").whenTrigger("damage");
    c->transition("fire", "stand").afterExitTime(1);
    c->fromAnyState("win").whenTrigger("win");
    c->fromAnyState("die").whenTrigger("die");
    return c;
}

}  // namespace

// Expects the root to be built already; the animator, the body and the bus check on it are
// adjusted only if present. Without a skeleton the tank still gets its lives, box and bar, but no
// driver, loose parts or smoke point.
void finishDirector(BuiltEnemy& e, EnemyDirectorController& c) {
    const Tuning& t = e.kind->block;
    c.lives = t.whole("lives", 6, 1, 1000);
    c.distance = t.number("distance", 3.5f, {0, 100});
    c.enemy1Prefab = t.text("enemy1", "EnemyStandart");
    c.enemy2Prefab = t.text("enemy2", "SchoolBoy");
    c.particleSmall = "TankExplosionSmall";
    c.particleBig = "TankExplosionBig";
    c.particleOnDestroyDirector = "DirectorBlood";
    c.particleOnSchool = "TankShellHit";
    c.particleSmoke = "TankMuzzleSmoke";
    Scene& s = e.root->scene();

    // The tank rests on the street: it drops the last bit after it appears.
    e.root->add<BoxCollider>(t.vec2("rootBox", {3.9f, 1.1f}, {0.01, 100}))
        .setOffset(t.vec2("rootBoxOffset", {0, -0.05f}, {-10, 10}));
    // A dynamic body lets the tank fall onto the street, and the frozen rotation keeps it from
    // tipping over on landing or when pushed.
    if (auto* body = e.root->get<Body>()) {
        body->setType(BodyType::Dynamic);
        body->setMass(t.number("mass", 60, {0.01, 100000}));
        body->setConstraints(Body::FreezeRotation);
    }
    if (SceneObject* centre = e.root->findChild("CheckCollisionWithBus"))
        if (auto* check = centre->get<CheckCollision>())
            check->overlapVector = t.vec2("crashBox", {3.8f, 1.4f}, {0.01, 100});

    SceneObject& rise = s.create("RisePoint", e.root);
    Vec2 r = t.vec2("risePoint", {0.9f, -0.35f}, {-10, 10});
    rise.transform().setLocalPosition({r.x, r.y, 0});
    c.pointForRising = &rise;

    // The bar of lives over the turret.
    SceneObject& bar = s.create("HealthBar", e.root);
    Vec2 b = t.vec2("bar", {-0.86f, 1.85f}, {-10, 10});
    bar.transform().setLocalPosition({b.x, b.y, 0});
    bar.transform().setLocalScale({0.5f, 0.5f, 1});
    bar.add<SpriteRenderer>("ui/bus-bar-back").setOrderInLayer(950);
    // As a child of the bar the fill takes its half scale too: the offset of 0.078 is 0.039 in the
    // root's space. Its order is one above the back's, so it is drawn over it.
    SceneObject& fill = s.create("Fill", &bar);
    fill.transform().setLocalPosition({0.078f, 0, 0});
    auto& fillSprite =
        fill.add<SpriteRenderer>("ui/bus-bar-fill", t.colour("barColour", Color::hex("#e63946ff")));
    fillSprite.setOrderInLayer(951);
    c.fillImage = &fill;

    if (!e.skeleton) return;
    const Layout* layout = Layout::shared(e.kind->layout);
    // With no layout the rig is empty and the clips are still built, but their curves point at an
    // empty path.
    Rig rig = layout ? Rig::of(*layout) : Rig{};
    if (auto* anim = e.root->get<Animator>()) anim->setController(tankAnimations(rig));
    if (SceneObject* dead = e.skeleton->findDescendant("DirectorEyesDead")) dead->setActive(false);
    if (SceneObject* driver = e.skeleton->findDescendant("Director")) {
        // Kinematic, so gravity doesn't pull the driver out of the tank while the animations move
        // him.
        driver->add<Body>(BodyType::Kinematic);
        c.director = driver;
    }
    // Names come from the data, and one that the skeleton lacks is skipped, so the list may be
    // shorter than the data's.
    for (const Tuning& name : t.at("tankParts").elements())
        if (SceneObject* part = e.skeleton->findDescendant(name.text("")))
            c.tankParts.emplace_back(part);
    // The muzzle hangs from the barrel and so moves with its recoil and with the turret's tilt.
    if (SceneObject* barrel = e.skeleton->findDescendant("Barrel")) {
        SceneObject& muzzle = s.create("Muzzle", barrel);
        Vec2 m = t.vec2("muzzle", {1.5312f, 0}, {-10, 10});
        muzzle.transform().setLocalPosition({m.x, m.y, 0});
        c.pointForSmoke = &muzzle;
    }
    if (SceneObject* hull = e.skeleton->findDescendant("Hull")) {
        Vec2 x = t.vec2("exhaust", {-2.0f, 0.3f}, {-10, 10});
        e.kit->content().particles().build(s, *hull, "TankExhaust", x);
    }
}

// The lambda copies the pointer to a string literal, which lives as long as the program, so the
// name is still there when the effect is spawned.
void registerDirectorEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit) {
    Templates& t = engine.templates();
    for (const char* name : {"TankExplosionSmall", "TankExplosionBig", "DirectorBlood",
                             "TankShellHit", "TankMuzzleSmoke"})
        t.add(name, [kit, name](Scene& s) -> SceneObject& {
            return kit->content().particles().spawn(s, name);
        });
}

}  // namespace pb
