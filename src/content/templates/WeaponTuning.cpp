/*
 * Reads the weapons' data file into a WeaponTuning, with the struct's defaults as fallbacks and
 * limits on the numbers. Projectiles form an open list keyed by name, while the patches, the
 * blast, the launcher and the other weapons are fixed sections. The templates later fetch a
 * projectile's entry through projectile(), which also answers for names the file does not hold.
 */
#include "content/templates/WeaponTuning.h"

#include "content/Tuning.h"

namespace pb {
namespace {

using R = Tuning::Range;

// Sizes start at 0.01 so that a collider cannot shrink to nothing; extents may be 0, which suits a
// mark that is not to be seen.
constexpr R kSize{0.01, 100};
constexpr R kExtent{0, 100};
constexpr R kPlace{-100, 100};
constexpr R kSeconds{0, 600};
constexpr R kTurn{-36000, 36000};

// Overwrites the patch in place with its present values as fallbacks, so the burning and the
// freezing patch can have different defaults.
void readPatch(const Tuning& t, WeaponTuning::Patch& p) {
    p.trigger = t.vec2("trigger", p.trigger, kSize);
    p.triggerOffset = t.vec2("triggerOffset", p.triggerOffset, kPlace);
    p.scorchSize = t.vec2("scorchSize", p.scorchSize, kExtent);
    p.fadeFrom = t.number("fadeFrom", p.fadeFrom, kSeconds);
    p.fadeSeconds = t.number("fadeSeconds", p.fadeSeconds, kSeconds);
}

}  // namespace

WeaponTuning WeaponTuning::read(const std::string& asset) {
    WeaponTuning w;
    Tuning doc = Tuning::read(asset);
    // The member's name becomes the key, and registerWeaponTemplates uses it as the template name
    // too, so a new entry here makes a new projectile without further code.
    for (const auto& [name, j] : doc.at("projectiles").members()) {
        // Made anew for each entry, so a value missing in one falls back to the default and not to
        // that of the entry before.
        Projectile d;
        d.sprite = j.text("sprite", d.sprite);
        d.radius = j.number("radius", d.radius, {0.01, 10});
        d.offset = j.vec2("offset", d.offset, {-10, 10});
        d.order = j.whole("order", d.order, -32000, 32000);
        d.angularDamping = j.number("angularDamping", d.angularDamping, {0, 1000});
        d.haloSize = j.number("halo", d.haloSize, {0, 100});
        d.threshold = j.number("threshold", d.threshold, {0, 1000});
        d.delay = j.number("delay", d.delay, kSeconds);
        d.blastOffset = j.number("blastOffset", d.blastOffset, {-10, 10});
        d.explosionForceY = j.number("explosionForceY", d.explosionForceY, {-1e6, 1e6});
        d.explosion = j.text("explosion", d.explosion);
        d.fire = j.text("fire", d.fire);
        d.box = j.flag("box", d.box);
        d.boxSize = j.vec2("boxSize", d.boxSize, {0.01, 10});
        // Entries without usable text are dropped and the rest close up: four entries with one
        // empty give a cycle of three frames. If none is left, the projectile gets no clips at
        // all.
        for (const Tuning& f : j.at("frames").elements())
            if (std::string frame = f.text(""); !frame.empty()) d.frames.push_back(frame);
        // The lower limit keeps the flap cycle longer than zero when there is at least one frame.
        d.frameSeconds = j.number("frameSeconds", d.frameSeconds, {0.01, 10});
        d.trail = j.text("trail", d.trail);
        d.litFuse = j.flag("litFuse", d.litFuse);
        d.fuseTip = j.vec2("fuseTip", d.fuseTip, {-10, 10});
        d.growTo = j.number("growTo", d.growTo, {0.1, 20});
        w.projectiles[name] = d;
    }
    Tuning fuse = doc.at("fuse");
    w.fusePosition = fuse.vec2("position", w.fusePosition, {-10, 10});
    w.fuseTip = fuse.vec2("tip", w.fuseTip, {-10, 10});
    w.fuseRotation = fuse.number("rotation", w.fuseRotation, kTurn);
    readPatch(doc.at("burningPatch"), w.burning);
    readPatch(doc.at("freezingPatch"), w.freezing);
    Tuning e = doc.at("explosion");
    w.shakeAmplitude = e.number("shakeAmplitude", w.shakeAmplitude, {0, 10});
    w.shakeSeconds = e.number("shakeSeconds", w.shakeSeconds, {0, 60});
    w.shakeFrequency = e.number("shakeFrequency", w.shakeFrequency, {0, 1000});
    w.explosionLifetime = e.number("lifetime", w.explosionLifetime, kSeconds);
    // These are template names, not checked here against the registered ones; mountBomb copies
    // them into the launcher.
    Tuning l = doc.at("launcher");
    w.bombPrefab = l.text("bombPrefab", w.bombPrefab);
    w.fireBombPrefab = l.text("fireBombPrefab", w.fireBombPrefab);
    w.splitBombPrefab = l.text("splitBombPrefab", w.splitBombPrefab);
    w.splitChildPrefab = l.text("splitChildPrefab", w.splitChildPrefab);
    w.splitEffect = l.text("particleEffectAtSplitting", w.splitEffect);
    Tuning toy = doc.at("toyGun");
    w.toyGun.bomb1 = toy.text("Bomb1", w.toyGun.bomb1);
    w.toyGun.bomb2 = toy.text("Bomb2", w.toyGun.bomb2);
    w.toyGun.aimMarker = toy.text("AimTargetPrefab", w.toyGun.aimMarker);
    Tuning laser = doc.at("laser");
    w.laser.explosion = laser.text("explosionPrefab", w.laser.explosion);
    w.laser.freezingExplosion = laser.text("freezingExplosionPrefab", w.laser.freezingExplosion);
    w.laser.beamWidth = laser.number("beamWidth", w.laser.beamWidth, {0.01, 10});
    w.laser.beamSeconds = laser.number("beamSeconds", w.laser.beamSeconds, {0.01, 10});
    Tuning dyn = doc.at("dynamite");
    w.dynamite.stick = dyn.text("dynamitePrefab", w.dynamite.stick);
    w.dynamite.little = dyn.text("littleDynamitePrefab", w.dynamite.little);
    w.dynamite.big = dyn.text("bigDynamitePrefab", w.dynamite.big);
    w.dynamite.splitEffect = dyn.text("particleEffectAtSplitting", w.dynamite.splitEffect);
    Tuning bl = doc.at("blasters");
    w.blasters.grenade1 = bl.text("grenadePrefab1", w.blasters.grenade1);
    w.blasters.grenade2 = bl.text("grenadePrefab2", w.blasters.grenade2);
    w.blasters.wild = bl.text("grenadePrefabGreen", w.blasters.wild);
    return w;
}

// An unknown name yields the defaults, so callers need no null check, but they cannot tell a
// missing entry from a plain one either. The reference points into the map, so it lasts only while
// this tuning lives and the entry stays in it.
const WeaponTuning::Projectile& WeaponTuning::projectile(std::string_view name) const {
    // Static because a reference to it is returned; one constant object serves all the missing
    // names.
    static const Projectile fallback;
    auto it = projectiles.find(name);
    return it == projectiles.end() ? fallback : it->second;
}

}  // namespace pb
