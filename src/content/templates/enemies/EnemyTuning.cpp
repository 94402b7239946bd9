/*
 * Reads the enemy data into EnemyTuning, one small reader per kind of block. Each reader starts
 * from the struct's own defaults and passes them as fallbacks together with a permitted range, so
 * the defaults live in the header alone. read() takes the rag doll numbers, joints, clips and
 * kinds in turn and keeps the file, which kind() and clip() later need to report unknown names.
 * The references those two return point into the EnemyTuning they are called on.
 */
#include "content/templates/enemies/EnemyTuning.h"

namespace pb {
namespace {

using R = Tuning::Range;
using Prop = AnimationClip::Property;

// The range starts above zero, so that a collider keeps some extent.
constexpr R kPartSize{0.001, 100};
constexpr R kPlace{-100, 100};
constexpr R kTurn{-360, 360};
constexpr R kSeconds{0.01, 600};
// For the gait's period and the lengths of clips; kSeconds above bounds the wait before an enemy
// disappears.
constexpr R kClipSeconds{0.01, 60};

// The presence of "circle" picks the shape. When a block has both, "box" is not read and box keeps
// its default, which addCollider ignores for a circle.
EnemyTuning::PartShape shapeOf(const Tuning& t) {
    EnemyTuning::PartShape shape;
    shape.offset = t.vec2("offset", shape.offset, kPlace);
    if (t.has("circle")) {
        shape.circle = true;
        shape.radius = t.number("circle", shape.radius, kPartSize);
    } else {
        shape.box = t.vec2("box", shape.box, kPartSize);
    }
    return shape;
}

EnemyTuning::Joint jointOf(const Tuning& t) {
    EnemyTuning::Joint j;
    j.limits = t.vec2("limits", j.limits, kTurn);
    j.friction = t.number("friction", j.friction, {0, 10000});
    j.detach = t.text("detach", j.detach);
    // ruleNamed in EnemyKit.cpp turns these names into rules and takes anything else for Default
    // in silence, so a new rule has to be added in both places.
    if (j.detach != "Default" && j.detach != "forbidDetaching" &&
        j.detach != "necessaryDetaching") {
        t.at("detach").report("is not Default, forbidDetaching or necessaryDetaching", "Default");
        j.detach = "Default";
    }
    Tuning slump = t.at("slump");
    // The block's presence alone turns the slump on. Numbers it leaves out keep their defaults:
    // speed 0, torque 10, 0.3 seconds.
    j.slumps = slump.present();
    j.slumpSpeed = slump.number("speed", j.slumpSpeed, {-100000, 100000});
    j.slumpTorque = slump.number("torque", j.slumpTorque, {0, 100000});
    j.slumpSeconds = slump.number("seconds", j.slumpSeconds, {0, 600});
    return j;
}

// The gait's weaponInLeft is not read here: in the data that flag belongs to each animation set
// and is read by animationsOf.
EnemyTuning::Gait gaitOf(const Tuning& t) {
    EnemyTuning::Gait g;
    g.period = t.number("period", g.period, kClipSeconds);
    g.thigh = t.number("thigh", g.thigh, kTurn);
    g.knee = t.number("knee", g.knee, kTurn);
    g.arm = t.number("arm", g.arm, kTurn);
    g.elbow = t.number("elbow", g.elbow, kTurn);
    g.lean = t.number("lean", g.lean, kTurn);
    g.bob = t.number("bob", g.bob, {-10, 10});
    g.heldArm = t.number("heldArm", g.heldArm, {-10, 10});
    return g;
}

// Clip names are taken as they stand; one that "clips" lacks is reported when EnemyTuning::clip()
// is asked for it. The start name stays empty unless the set gives one.
EnemyTuning::Animations animationsOf(const Tuning& t) {
    EnemyTuning::Animations a;
    a.weaponInLeft = t.flag("weaponInLeft", a.weaponInLeft);
    a.hit = t.text("hit", a.hit);
    a.hitSeconds = t.number("hitSeconds", a.hitSeconds, kClipSeconds);
    a.win = t.text("win", a.win);
    a.winSeconds = t.number("winSeconds", a.winSeconds, kClipSeconds);
    a.explode = t.text("explode", a.explode);
    a.explodeSeconds = t.number("explodeSeconds", a.explodeSeconds, kClipSeconds);
    a.start = t.text("start", a.start);
    a.startSeconds = t.number("startSeconds", a.startSeconds, kClipSeconds);
    return a;
}

// The properties a keyed track may set outright, and how far.
struct RawProperty {
    const char* name;
    Prop property;
    R range;
};
// The order is a priority: trackOf stops at the first name it finds, so a track with both "scaleX"
// and "alpha" sets scaleX only.
constexpr RawProperty kRaw[] = {
    {"scaleX", Prop::ScaleX, {-100, 100}}, {"scaleY", Prop::ScaleY, {-100, 100}},
    {"colorR", Prop::ColorR, {0, 10}},     {"colorG", Prop::ColorG, {0, 10}},
    {"colorB", Prop::ColorB, {0, 10}},     {"alpha", Prop::Alpha, {0, 1}},
};

// Keys stay in file order and are not sorted here. A key outside the limits is dropped, not
// clamped: with angles limited to 3600, [0.5, 90] is kept and [0.5, 4000] is reported and left
// out. The list may end up empty.
std::vector<std::pair<float, float>> keysOf(const Tuning& t, R values) {
    std::vector<std::pair<float, float>> keys;
    for (const Tuning& k : t.elements()) {
        // The fallback phase of -1 fails the test below, so a key that can't be read is dropped
        // instead of becoming a real key at phase 0. The wide range leaves the exact limits to
        // that test.
        Vec2 key = k.vec2({-1, 0}, {-100000, 100000});
        if (key.x < 0 || key.x > 1 || key.y < values.min || key.y > values.max) {
            k.report("is not [phase from 0 to 1, value]", "no key there");
            continue;
        }
        keys.emplace_back(key.x, key.y);
    }
    return keys;
}

// {"part": "UpperArmR", "angle": [[phase, degrees], ...]}; "shift" and "lift"
// move the part from its rest place, "scaleX" and the colours set it, and
// "tremble": {"steps", "degrees"} shakes it either way, growing.
EnemyTuning::Track trackOf(const Tuning& t) {
    using Kind = EnemyTuning::Track::Kind;
    EnemyTuning::Track track;
    track.part = t.text("part", "");
    // A track drives one property, and the first match in this chain wins, so "angle" hides a
    // "shift" beside it. The angle branch sets only keys because Track already defaults to Angle
    // and RotationZ.
    if (t.has("angle")) {
        track.keys = keysOf(t.at("angle"), {-3600, 3600});
    } else if (t.has("shift")) {
        track.kind = Kind::Shift;
        track.property = Prop::PositionX;
        track.keys = keysOf(t.at("shift"), kPlace);
    } else if (t.has("lift")) {
        track.kind = Kind::Lift;
        track.property = Prop::PositionY;
        track.keys = keysOf(t.at("lift"), kPlace);
    } else if (t.has("tremble")) {
        // A tremble carries no keys; its motion is described by the number of steps and the final
        // size in degrees.
        track.kind = Kind::Tremble;
        track.steps = t.at("tremble").whole("steps", track.steps, 1, 1000);
        track.degrees = t.at("tremble").number("degrees", track.degrees, kTurn);
    } else {
        track.kind = Kind::Raw;
        bool found = false;
        for (const RawProperty& raw : kRaw)
            if (t.has(raw.name)) {
                track.property = raw.property;
                track.keys = keysOf(t.at(raw.name), raw.range);
                found = true;
                break;
            }
        // The track is still returned, as Raw and without keys, and read() adds it to its clip
        // like the others.
        if (!found) t.report("sets nothing (angle, shift, lift, tremble, scaleX...)", "no track");
    }
    return track;
}

EnemyTuning::Kind kindOf(const Tuning& t) {
    EnemyTuning::Kind k;
    // Keeps the whole block so that a family's finisher can read its own entries, as finishFizik
    // does with "lives" and "rootBox".
    k.block = t;
    k.layout = t.at("layout").required("no skeleton").text("");
    k.speed = t.number("speed", k.speed, {0, 50});
    k.damage = t.number("damage", k.damage, {0, 10});
    k.cooldownTime = t.number("cooldownTime", k.cooldownTime, {0, 600});
    k.rewardForKilling = t.whole("rewardForKilling", k.rewardForKilling, 0, 1000000);
    Tuning reach = t.at("reach");
    k.reach = {reach.number("width", k.reach.x, kPartSize),
               reach.number("height", k.reach.y, kPartSize)};
    k.reachOffsetY = reach.number("offsetY", k.reachOffsetY, kPlace);
    Tuning solid = t.at("solid");
    k.solidRadius = solid.number("radius", k.solidRadius, kPartSize);
    k.solidOffsetY = solid.number("offsetY", k.solidOffsetY, kPlace);
    k.secondsToDisappear = t.number("secondsToDisappear", k.secondsToDisappear, kSeconds);
    k.blood = t.text("blood", k.blood);
    k.contactExplosion = t.text("contactExplosion", k.contactExplosion);
    Tuning stamp = t.at("stamp");
    k.stampShape = stamp.text("shape", k.stampShape);
    k.stampSize = stamp.vec2("size", k.stampSize, {0, 100});
    k.stampOffset = stamp.vec2("offset", k.stampOffset, kPlace);
    k.centre = t.vec2("centre", k.centre, kPlace);
    // Parts listed here are the ones buildEnemy gives a body and a collider; the keys must match
    // the names skeletonName() returns.
    for (const auto& [part, shape] : t.at("skeleton").members())
        k.skeleton[part] = shapeOf(shape);
    k.gait = gaitOf(t.at("gait"));
    Tuning sets = t.at("animations");
    if (sets.present()) {
        // Drops the built-in set first, so that the file's sets replace it instead of following
        // it.
        k.animations.clear();
        for (const Tuning& set : sets.elements())
            k.animations.push_back(animationsOf(set));
        // An empty list would leave buildEnemy without a first controller for the animator, so one
        // default set is put back.
        if (k.animations.empty()) {
            sets.report("holds no animations", "the defaults");
            k.animations.emplace_back();
        }
    }
    return k;
}

}  // namespace

EnemyTuning EnemyTuning::read(const std::string& asset) {
    EnemyTuning e;
    e.file = Tuning::read(asset);
    Tuning rag = e.file.at("ragdoll");
    e.linearDamping = rag.number("linearDamping", e.linearDamping, {0, 1000});
    e.angularDamping = rag.number("angularDamping", e.angularDamping, {0, 1000});
    e.partFriction = rag.number("partFriction", e.partFriction, {0, 100});
    for (const auto& [name, j] : e.file.at("joints").members())
        e.joints[name] = jointOf(j);
    for (const auto& [name, c] : e.file.at("clips").members()) {
        // A note among the clips, not a clip; without this it would be read as a list of tracks.
        if (name == "comment") continue;
        // Creates the entry even if the clip has no tracks, so clip() finds it and doesn't report
        // it missing.
        std::vector<Track>& tracks = e.clips[name];
        for (const Tuning& t : c.elements())
            tracks.push_back(trackOf(t));
    }
    for (const auto& [name, k] : e.file.at("kinds").members())
        e.kinds.emplace(name, kindOf(k));
    return e;
}

// An unknown name gets the shared default kind, whose layout is empty, so buildEnemy makes that
// enemy without a skeleton. The report is skipped when the file itself is absent.
const EnemyTuning::Kind& EnemyTuning::kind(std::string_view name) const {
    auto it = kinds.find(name);
    if (it != kinds.end()) return it->second;
    if (file.present()) file.at("kinds").at(name).report("is missing", "the defaults");
    return missingKind_;
}

// An unknown name gets an empty list of tracks, so callers need no null check.
const std::vector<EnemyTuning::Track>& EnemyTuning::clip(std::string_view name) const {
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    if (file.present()) file.at("clips").at(name).report("is missing", "no motion");
    return noMotion_;
}

}  // namespace pb
