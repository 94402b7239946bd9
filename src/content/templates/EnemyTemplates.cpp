#include "content/templates/EnemyTemplates.h"

#include "content/ParticleKit.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "enemies/BloodPart.h"
#include "enemies/CheckCollision.h"
#include "enemies/EnemySchoolBoyController.h"
#include "enemies/EnemySchoolBoyFatController.h"
#include "enemies/EnemyStandartController.h"
#include "enemies/HitShake.h"
#include "enemies/MakeStamp.h"
#include "enemies/PartsOfEnemy.h"
#include "enemies/RagdollSlump.h"
#include "enemies/detachThrowTime.h"
#include "platform/device/Paths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Hinge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Layout.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {
namespace {

using fx::burst;
using fx::emitter;
using fx::fadeOut;

using json = nlohmann::json;
using Prop = AnimationClip::Property;
using Settings = ParticleSettings;
constexpr float kPi = 3.14159265f;

// ---- tuning -----------------------------------------------------------------

const json& tuning() {
    static const json doc = [] {
        auto path = assetPath("data/enemies.json");
        std::ifstream in(path);
        json d = json::parse(in, nullptr, false);
        if (!in || d.is_discarded() || !d.contains("kinds")) {
            Log::error("Cannot read the enemy tuning " + path);
            return json::object();
        }
        return d;
    }();
    return doc;
}

const json& kindTuning(const std::string& kind) {
    static const json none = json::object();
    const json& t = tuning();
    if (!t.contains("kinds") || !t["kinds"].contains(kind)) return none;
    return t["kinds"][kind];
}

float num(const json& j, const char* key, float fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}

Vec2 vec(const json& j, const char* key, Vec2 fallback) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2) return fallback;
    return {j[key][0].get<float>(), j[key][1].get<float>()};
}

std::string text(const json& j, const char* key, const char* fallback = "") {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
}

int layerOf(const char* name) {
    auto* world = PhysicsWorld::current();
    return world ? world->layers().find(name) : -1;
}

void setLayer(SceneObject& o, const char* name) {
    int l = layerOf(name);
    if (l >= 0) o.setLayer(l);
}

Color hex(const char* h) {
    return Color::hex(h);
}

constexpr Color kBlood = Color::bytes(0xb3, 0x00, 0x1b);
constexpr Color kBloodDark = Color::bytes(0x6e, 0x00, 0x10);

// ---- the skeleton's rest pose and the animations ----------------------------

// The rest pose of a character layout, part by part, and the path of each part
// from the enemy's root (where the animator sits).
struct Rig {
    struct Part {
        std::string path;
        Vec2 position;
        float rotation = 0;
    };
    std::map<std::string, Part> parts;

    const Part& at(const std::string& name) const {
        static const Part none;
        auto it = parts.find(name);
        return it == parts.end() ? none : it->second;
    }
};

std::string weaponName(const std::string& layoutName) {
    if (layoutName == "Weapon") return "WEAPON";
    if (layoutName == "Weapon2") return "WEAPON2";
    return layoutName;
}

Rig rigOf(const Layout& layout) {
    Rig rig;
    std::map<std::string, std::string> parentOf;
    for (const Layout::Part& p : layout.parts())
        parentOf[p.name] = p.parent;
    for (const Layout::Part& p : layout.parts()) {
        std::string path = weaponName(p.name);
        for (std::string up = p.parent; !up.empty(); up = parentOf[up])
            path = weaponName(up) + "/" + path;
        rig.parts[weaponName(p.name)] = {"Skeleton/" + path, p.position, p.rotation};
    }
    return rig;
}

// A looping or one-off motion sampled into keys: each function gives a value
// for a phase in [0, 1].
class ClipBuilder {
  public:
    ClipBuilder(const Rig& rig, std::string name, float length, bool loop, int keys = 16)
        : rig_(rig),
          clip_(std::make_shared<AnimationClip>(std::move(name), length, loop)),
          length_(length),
          keys_(keys) {}

    // The part's rotation: its rest angle plus f(phase).
    ClipBuilder& turn(const std::string& part, const std::function<float(float)>& f) {
        float rest = rig_.at(part).rotation;
        return track(part, Prop::RotationZ, [&](float p) { return rest + f(p); });
    }
    // The part's rotation as given (poses far from rest).
    ClipBuilder& angle(const std::string& part, std::vector<std::pair<float, float>> keys) {
        return keyed(part, Prop::RotationZ, std::move(keys), 0);
    }
    ClipBuilder& rise(const std::string& part, const std::function<float(float)>& f) {
        float rest = rig_.at(part).position.y;
        return track(part, Prop::PositionY, [&](float p) { return rest + f(p); });
    }
    ClipBuilder& shift(const std::string& part, std::vector<std::pair<float, float>> keys) {
        return keyed(part, Prop::PositionX, std::move(keys), rig_.at(part).position.x);
    }
    ClipBuilder& lift(const std::string& part, std::vector<std::pair<float, float>> keys) {
        return keyed(part, Prop::PositionY, std::move(keys), rig_.at(part).position.y);
    }
    ClipBuilder& raw(const std::string& part, Prop prop, std::vector<std::pair<float, float>> keys,
                     AnimationClip::Interpolation i = AnimationClip::Interpolation::Smooth) {
        std::vector<AnimationClip::Key> k;
        for (auto [t, v] : keys)
            k.emplace_back(t * length_, v);
        clip_->curve(rig_.at(part).path, prop, std::move(k), i);
        return *this;
    }
    ClipBuilder& event(float phase, std::string name) {
        clip_->event(phase * length_, std::move(name));
        return *this;
    }
    ClipRef done() { return clip_; }

  private:
    ClipBuilder& track(const std::string& part, Prop prop, const std::function<float(float)>& f) {
        std::vector<AnimationClip::Key> k;
        for (int i = 0; i <= keys_; ++i) {
            float p = static_cast<float>(i) / static_cast<float>(keys_);
            k.emplace_back(p * length_, f(p));
        }
        clip_->curve(rig_.at(part).path, prop, std::move(k), AnimationClip::Interpolation::Smooth);
        return *this;
    }
    ClipBuilder& keyed(const std::string& part, Prop prop,
                       std::vector<std::pair<float, float>> keys, float base) {
        std::vector<AnimationClip::Key> k;
        for (auto [t, v] : keys)
            k.emplace_back(t * length_, base + v);
        clip_->curve(rig_.at(part).path, prop, std::move(k), AnimationClip::Interpolation::Smooth);
        return *this;
    }

    const Rig& rig_;
    std::shared_ptr<AnimationClip> clip_;
    float length_;
    int keys_;
};

// How a kind walks: stride, knee, arm swing and bob; the arm that holds the
// weapon swings less.
struct Gait {
    float period = 1;
    float thigh = 26;       // swing either way, degrees
    float knee = 48;        // extra bend in the swing
    float arm = 20;         // swing either way
    float elbow = 12;       // extra bend as the arm comes forward
    float lean = -4;        // forward lean of the torso
    float bob = 0.05f;      // how far the hips drop between steps
    float heldArm = 0.45f;  // the weapon arm's share of the swing
    bool weaponInLeft = false;
};

float wave(float p, float shift = 0) {
    return std::sin(2 * kPi * (p + shift));
}

// The knee bends while the leg swings forward, most early in the swing.
float knee(float p, float bend) {
    float c = std::cos(2 * kPi * p + 0.35f);
    return -(6 + bend * std::pow(std::max(0.f, c), 1.5f));
}

ClipRef walkClip(const Rig& rig, const Gait& g, const char* name = "walk") {
    ClipBuilder c(rig, name, g.period, true);
    float rightArm = g.weaponInLeft ? 1.f : g.heldArm;
    float leftArm = g.weaponInLeft ? g.heldArm : 1.f;
    c.turn("UpperLegR", [&](float p) { return g.thigh * wave(p); })
        .turn("LowerLegR", [&](float p) { return knee(p, g.knee); })
        .turn("UpperLegL", [&](float p) { return g.thigh * wave(p, 0.5f); })
        .turn("LowerLegL", [&](float p) { return knee(p + 0.5f, g.knee); })
        .turn("UpperArmR", [&](float p) { return -g.arm * rightArm * wave(p); })
        .turn("LowerArmR",
              [&](float p) { return rightArm * g.elbow * std::max(0.f, -wave(p)) + 4 * rightArm; })
        .turn("UpperArmL", [&](float p) { return g.arm * leftArm * wave(p); })
        .turn("LowerArmL",
              [&](float p) { return leftArm * g.elbow * std::max(0.f, wave(p)) + 4 * leftArm; })
        .turn("Body", [&](float p) { return g.lean + 1.5f * wave(2 * p); })
        .turn("Head", [&](float p) { return 2 - 2.f * wave(2 * p); })
        .rise("Body", [&](float p) {
            float s = wave(p);
            return -g.bob * s * s;
        });
    return c.done();
}

// The grown-up brings the ruler down on the wall: the blow lands at the start
// of the loop, which is as long as his hits are apart.
ClipRef rulerClip(const Rig& rig, float period) {
    ClipBuilder c(rig, "hit", period, true);
    c.angle("UpperArmR", {{0, 40}, {0.18f, 30}, {0.5f, 20}, {0.78f, 160}, {0.9f, 172}, {1, 40}})
        .angle("LowerArmR", {{0, 2}, {0.18f, 20}, {0.5f, 55}, {0.78f, 50}, {0.9f, 60}, {1, 2}})
        .angle("UpperArmL", {{0, -22}, {0.5f, -5}, {0.9f, 12}, {1, -22}})
        .angle("LowerArmL", {{0, 28}, {0.9f, 18}, {1, 28}})
        .angle("Body", {{0, -13}, {0.25f, -8}, {0.6f, -2}, {0.9f, 5}, {1, -13}})
        .angle("Head", {{0, -10}, {0.6f, 0}, {0.9f, 8}, {1, -10}})
        .lift("Body", {{0, -0.04f}, {0.3f, -0.01f}, {0.9f, 0.01f}, {1, -0.04f}})
        .angle("UpperLegR", {{0, 20}, {1, 20}})
        .angle("LowerLegR", {{0, -14}, {1, -14}})
        .angle("UpperLegL", {{0, -16}, {1, -16}})
        .angle("LowerLegL", {{0, -8}, {1, -8}});
    return c.done();
}

// With the briefcase he lunges and swings it from behind at the wall.
ClipRef briefcaseClip(const Rig& rig, float period) {
    ClipBuilder c(rig, "hit", period, true);
    c.angle("UpperArmL", {{0, 100}, {0.2f, 70}, {0.5f, -10}, {0.82f, -55}, {1, 100}})
        .angle("LowerArmL", {{0, 12}, {0.5f, 20}, {0.82f, 30}, {1, 12}})
        .angle("UpperArmR", {{0, -30}, {0.5f, 0}, {0.82f, 25}, {1, -30}})
        .angle("LowerArmR", {{0, 40}, {0.82f, 70}, {1, 40}})
        .angle("Body", {{0, -16}, {0.3f, -8}, {0.82f, 6}, {1, -16}})
        .angle("Head", {{0, -8}, {0.82f, 6}, {1, -8}})
        .shift("Body", {{0, 0.12f}, {0.4f, 0.04f}, {0.82f, -0.06f}, {1, 0.12f}})
        .lift("Body", {{0, -0.06f}, {0.5f, -0.02f}, {0.82f, 0}, {1, -0.06f}})
        .angle("UpperLegR", {{0, 30}, {0.82f, 14}, {1, 30}})
        .angle("LowerLegR", {{0, -24}, {0.82f, -10}, {1, -24}})
        .angle("UpperLegL", {{0, -22}, {0.82f, -10}, {1, -22}})
        .angle("LowerLegL", {{0, -6}, {1, -6}});
    return c.done();
}

// The pupil kicks the wall, arms flailing.
ClipRef kickClip(const Rig& rig, float period) {
    ClipBuilder c(rig, "hit", period, true);
    c.angle("UpperLegR", {{0, 80}, {0.18f, 45}, {0.5f, 5}, {0.8f, -35}, {1, 80}})
        .angle("LowerLegR", {{0, -4}, {0.18f, -20}, {0.5f, -25}, {0.8f, -75}, {1, -4}})
        .angle("UpperLegL", {{0, -10}, {0.8f, 4}, {1, -10}})
        .angle("LowerLegL", {{0, -12}, {1, -12}})
        .angle("Body", {{0, 12}, {0.5f, 2}, {0.8f, -8}, {1, 12}})
        .angle("Head", {{0, -6}, {0.8f, 8}, {1, -6}})
        .lift("Body", {{0, 0.03f}, {0.5f, 0}, {0.8f, -0.02f}, {1, 0.03f}})
        .angle("UpperArmL", {{0, 70}, {0.5f, 20}, {0.8f, -25}, {1, 70}})
        .angle("LowerArmL", {{0, 40}, {0.8f, 20}, {1, 40}})
        .angle("UpperArmR", {{0, -40}, {0.5f, 10}, {0.8f, 50}, {1, -40}})
        .angle("LowerArmR", {{0, 50}, {0.8f, 80}, {1, 50}});
    return c.done();
}

// Cheering when the bus is down: hops with both arms up.
ClipRef winClip(const Rig& rig, float period) {
    ClipBuilder c(rig, "win", period, true);
    c.angle("UpperArmR", {{0, 160}, {0.5f, 178}, {1, 160}})
        .angle("LowerArmR", {{0, 25}, {0.5f, 5}, {1, 25}})
        .angle("UpperArmL", {{0, 150}, {0.5f, 170}, {1, 150}})
        .angle("LowerArmL", {{0, 20}, {0.5f, 0}, {1, 20}})
        .lift("Body", {{0, 0}, {0.25f, 0.16f}, {0.5f, 0}, {1, 0}})
        .angle("UpperLegR", {{0, 4}, {0.25f, 28}, {0.5f, 4}, {1, 4}})
        .angle("LowerLegR", {{0, -6}, {0.25f, -45}, {0.5f, -6}, {1, -6}})
        .angle("UpperLegL", {{0, -4}, {0.25f, 18}, {0.5f, -4}, {1, -4}})
        .angle("LowerLegL", {{0, -4}, {0.25f, -40}, {0.5f, -4}, {1, -4}})
        .angle("Body", {{0, 4}, {0.5f, 6}, {1, 4}})
        .angle("Head", {{0, 10}, {0.5f, 16}, {1, 10}});
    return c.done();
}

// The fat pupil swells, reddens and trembles for the half second of his fuse.
ClipRef explodeClip(const Rig& rig, float length) {
    ClipBuilder c(rig, "explode", length, false);
    std::vector<std::pair<float, float>> tremble;
    for (int i = 0; i <= 12; ++i)
        tremble.emplace_back(static_cast<float>(i) / 12.f, (i % 2 ? 6.f : -6.f) * i / 12.f);
    c.angle("Body", tremble)
        .raw("Body", Prop::ScaleX, {{0, 1}, {1, 1.22f}})
        .raw("Body", Prop::ScaleY, {{0, 1}, {1, 1.18f}})
        .raw("Body", Prop::ColorG, {{0, 1}, {1, 0.55f}})
        .raw("Body", Prop::ColorB, {{0, 1}, {1, 0.55f}})
        .raw("Head", Prop::ColorG, {{0, 1}, {1, 0.5f}})
        .raw("Head", Prop::ColorB, {{0, 1}, {1, 0.5f}})
        .angle("Head", {{0, 0}, {1, 18}})
        .angle("UpperArmR", {{0, 40}, {0.3f, 150}, {1, 165}})
        .angle("UpperArmL", {{0, 30}, {0.3f, 140}, {1, 160}})
        .angle("LowerArmR", {{0, 40}, {1, 30}})
        .angle("LowerArmL", {{0, 30}, {1, 25}})
        .angle("UpperLegR", {{0, 10}, {1, 14}})
        .angle("UpperLegL", {{0, -10}, {1, -14}});
    return c.done();
}

// Walk, hit (while the flag "damage" holds), cheer and explode.
ControllerRef controllerOf(ClipRef walk, ClipRef hit, ClipRef win, ClipRef explode) {
    auto c = std::make_shared<AnimatorController>();
    c->boolean("damage").trigger("win").trigger("explode");
    c->state("walk", std::move(walk));
    c->state("hit", std::move(hit));
    c->state("win", std::move(win));
    c->state("explode", std::move(explode));
    c->transition("walk", "hit").when("damage", true);
    c->transition("hit", "walk").when("damage", false);
    c->fromAnyState("win").whenTrigger("win");
    c->fromAnyState("explode").whenTrigger("explode");
    return c;
}

// ---- effects ------------------------------------------------------------------

// A joint that bleeds: a spurt from the wound that dies down, and heavy drops.
SceneObject& enemyBlood(Scene& s) {
    SceneObject& root = s.create("EnemyBlood");
    Settings spurt;
    spurt.sprite = "effects/blood-drop";
    spurt.looping = false;
    spurt.duration = 0.9f;
    spurt.rateOverTime = 70;
    spurt.bursts = {{0, 8, 12, 1, 0.1f}};
    spurt.startLifetime = {0.5f, 0.9f};
    spurt.startSpeed = {1.2f, 3.2f};
    spurt.startSize = {0.06f, 0.13f};
    spurt.startRotation = {0, 360};
    spurt.gravity = {0, -11};
    spurt.drag = 0.3f;
    spurt.shape = Settings::Shape::Cone;
    spurt.angle = 40;
    spurt.radius = 0.04f;
    spurt.space = Settings::Space::World;
    spurt.startColor = {kBlood, kBloodDark};
    spurt.colorOverLifetime = fadeOut(Color::white(), 0.8f);
    spurt.sizeOverLifetime = {{{0, 1}, {1, 0.7f}}};
    emitter(s, root, "Spurt", spurt, 3);

    Settings drops = burst("effects/dot", 10, {0.4f, 0.8f}, {0.5f, 1.8f}, {0.07f, 0.14f}, 0.15f);
    drops.gravity = {0, -9};
    drops.startColor = {kBlood, kBloodDark};
    drops.colorOverLifetime = fadeOut(Color::white(), 0.7f);
    emitter(s, root, "Drops", drops, 3);
    s.destroy(&root, 2.f);
    return root;
}

// A pupil pops: a cloud of blood, splats and drops in every direction.
SceneObject& schoolBoyBlood(Scene& s) {
    SceneObject& root = s.create("SchoolBoyBlood");
    Settings mist = burst("effects/puff", 5, {0.25f, 0.45f}, {0.6f, 1.8f}, {0.35f, 0.6f}, 0.15f);
    mist.startColor = {kBlood.withAlpha(0.55f), kBloodDark.withAlpha(0.45f)};
    mist.colorOverLifetime = fadeOut(Color::white(), 0.2f);
    mist.sizeOverLifetime = {{{0, 0.6f}, {1, 1.4f}}};
    mist.drag = 3;
    emitter(s, root, "Mist", mist, 600);

    Settings splats =
        burst("effects/blood-splat", 10, {0.6f, 1.1f}, {2.5f, 5.5f}, {0.18f, 0.34f}, 0.15f);
    splats.gravity = {0, -12};
    splats.angularVelocity = {-360, 360};
    splats.startColor = {kBlood, kBloodDark};
    splats.colorOverLifetime = fadeOut(Color::white(), 0.75f);
    emitter(s, root, "Splats", splats, 602);

    Settings drops =
        burst("effects/blood-drop", 36, {0.5f, 1.0f}, {2, 6.5f}, {0.07f, 0.15f}, 0.15f);
    drops.gravity = {0, -12};
    drops.startColor = {kBlood, kBloodDark};
    drops.colorOverLifetime = fadeOut(Color::white(), 0.8f);
    emitter(s, root, "Drops", drops, 603);
    s.destroy(&root, 2.f);
    return root;
}

// What flies off a wall that is hit: dust and chips.
SceneObject& hitDust(Scene& s) {
    SceneObject& root = s.create("EnemyHitDust");
    Settings dust = burst("effects/puff", 4, {0.4f, 0.7f}, {0.3f, 0.9f}, {0.3f, 0.55f}, 0.15f);
    dust.startColor = {hex("#d8cbb8cc"), hex("#b8a894bb")};
    dust.colorOverLifetime = fadeOut(Color::white(), 0.3f);
    dust.sizeOverLifetime = {{{0, 0.6f}, {1, 1.4f}}};
    dust.drag = 2;
    emitter(s, root, "Dust", dust, 620);
    Settings chips =
        burst("effects/shard-brick", 5, {0.4f, 0.7f}, {1.5f, 3.5f}, {0.08f, 0.14f}, 0.15f);
    chips.gravity = {0, -12};
    chips.angularVelocity = {-720, 720};
    emitter(s, root, "Chips", chips, 621);
    s.destroy(&root, 1.f);
    return root;
}

SceneObject& explosion(Scene& s, const char* name, float scale, bool bricks) {
    SceneObject& root = s.create(name);
    Settings flash = burst("effects/explosion-flash", 1, {0.22f, 0.22f}, {0, 0},
                           {2.6f * scale, 2.6f * scale}, 0.15f);
    flash.sizeOverLifetime = {{{0, 0.6f}, {0.3f, 1.f}, {1, 1.3f}}};
    flash.colorOverLifetime = {
        {{0, Color::white().withAlpha(0.9f)}, {1, Color::white().withAlpha(0)}}};
    flash.startRotation = 0;
    emitter(s, root, "Flash", flash, 1003);
    Settings fire = burst("effects/fireball", 14, {0.45f, 0.8f}, {1.2f * scale, 3.8f * scale},
                          {0.6f * scale, 1.2f * scale}, 0.15f);
    fire.drag = 2.5f;
    fire.colorOverLifetime = {
        {{0, hex("#ffe08aff")}, {0.5f, hex("#ff7a1aff")}, {1, hex("#5a2a1200")}}};
    emitter(s, root, "Fireball", fire, 1002);
    Settings smoke =
        burst("effects/puff", 10, {1.0f, 1.9f}, {0.4f, 1.6f}, {0.9f * scale, 1.6f * scale}, 0.15f);
    smoke.gravity = {0, 0.8f};
    smoke.drag = 1.2f;
    smoke.startColor = {hex("#6b6b6bff"), hex("#3d3d3dff")};
    smoke.colorOverLifetime = {
        {{0, Color::white().withAlpha(0.9f)}, {1, Color::white().withAlpha(0)}}};
    smoke.sizeOverLifetime = {{{0, 0.6f}, {1, 1.6f}}};
    emitter(s, root, "Smoke", smoke, 1001);
    Settings debris = burst(bricks ? "effects/shard-brick" : "effects/shard", 12, {0.9f, 1.5f},
                            {3, 7 * scale}, {0.12f, 0.26f}, 0.15f);
    debris.gravity = {0, -14};
    debris.angularVelocity = {-540, 540};
    emitter(s, root, "Debris", debris, 1004);
    s.destroy(&root, 2.2f);
    return root;
}

// The thrown backpack, with the slingshot dangling from it until it comes off.
SceneObject& backpack(Scene& s) {
    SceneObject& root = s.create("SchoolBoyBackpack");
    setLayer(root, "IgnorePlayerAndEnemy");
    auto& sr = root.add<SpriteRenderer>("characters/schoolboy-backpack");
    sr.setOrderInLayer(40);
    auto& body = root.add<Body>(BodyType::Dynamic);
    body.setMass(1);
    body.setAngularDamping(0.6f);
    root.add<BoxCollider>(Vec2{0.4f, 0.32f}).setOffset({0.07f, 0.02f});
    SceneObject& sling = s.create("Slingshot", &root);
    setLayer(sling, "IgnorePlayerAndEnemy");
    sling.transform().setLocalPosition({0.16f, -0.05f, 0});
    sling.transform().setLocalEuler({0, 0, 200});
    sling.add<SpriteRenderer>("characters/schoolboy-slingshot").setOrderInLayer(39);
    auto& slingBody = sling.add<Body>(BodyType::Dynamic);
    slingBody.setMass(0.3f);
    slingBody.setAngularDamping(0.4f);
    sling.add<BoxCollider>(Vec2{0.16f, 0.34f}).setOffset({0, 0.07f});
    auto& strap = sling.add<Hinge>();
    strap.setConnectedBody(&body);
    strap.setMotor(0, 0.05f);
    strap.setUseMotor(true);
    sling.add<detachThrowTime>();
    s.destroy(&root, 7.f);
    return root;
}

// The hit effect object of every enemy; each hit spawns a copy of it.
SceneObject& shakeObject(Scene& s) {
    SceneObject& o = s.create("shake");
    auto& hs = o.add<HitShake>();
    hs.copyTemplate = "EnemyShake";
    hs.burst = "EnemyHitDust";
    return o;
}

// ---- the skeleton shared by the walking kinds -----------------------------------

const char* const kRagdollOrder[] = {"Body",      "Head",      "UpperArmL", "LowerArmL",
                                     "UpperArmR", "LowerArmR", "UpperLegL", "LowerLegL",
                                     "UpperLegR", "LowerLegR", "WEAPON"};

BloodPart::DetachingRules ruleNamed(const std::string& name) {
    if (name == "forbidDetaching") return BloodPart::DetachingRules::forbidDetaching;
    if (name == "necessaryDetaching") return BloodPart::DetachingRules::necessaryDetaching;
    return BloodPart::DetachingRules::Default;
}

void addCollider(SceneObject& part, const json& spec, bool trigger, float friction) {
    Vec2 offset = vec(spec, "offset", {});
    Collider* c = nullptr;
    if (spec.contains("circle"))
        c = &part.add<CircleCollider>(num(spec, "circle", 0.2f));
    else
        c = &part.add<BoxCollider>(vec(spec, "box", {0.2f, 0.2f}));
    c->setOffset(offset);
    c->setTrigger(trigger);
    c->setFriction(friction);
}

struct Built {
    SceneObject* root = nullptr;
    SceneObject* logic = nullptr;
    SceneObject* skeleton = nullptr;
    PartsOfEnemy* parts = nullptr;
};

// The root with its animator and dismemberment, the skeleton of the layout
// with a kinematic body and a joint per part, the body box against the bus and
// the stamp. The logic object (first child) is made by the caller's template
// right after, through `logicOf`.
template <class Controller>
Built buildEnemy(Scene& s, const std::string& kind, ControllerRef animations,
                 Controller*& controller) {
    const json& t = kindTuning(kind);
    const json& all = tuning();
    Built e;
    SceneObject& root = s.create(kind);
    root.tag = "Enemy";
    setLayer(root, "ENEMY");
    root.add<Body>(BodyType::Kinematic);
    e.root = &root;

    // The logic object comes first among the root's children.
    SceneObject& logic = s.create("Logic", &root);
    logic.tag = "logic";
    setLayer(logic, "ENEMY");
    const json reach = t.value("reach", json::object());
    auto& box = logic.add<BoxCollider>(Vec2{num(reach, "width", 2), num(reach, "height", 1.6f)});
    box.setOffset({0, num(reach, "offsetY", 0.3f)});
    box.setTrigger(true);
    // A solid circle about the lower body: what bombs, fires and ice find
    // the living enemy by (the reach box is a trigger). It goes with the rest
    // of the logic when the enemy dies.
    const json solid = t.value("solid", json::object());
    auto& circle = logic.add<CircleCollider>(num(solid, "radius", 0.4f));
    circle.setOffset({0, num(solid, "offsetY", 0.1f)});
    controller = &logic.add<Controller>();
    controller->speed = num(t, "speed", 1);
    controller->damage = num(t, "damage", 0.01f);
    controller->cooldownTime = num(t, "cooldownTime", 1.2f);
    controller->rewardForKilling = static_cast<int>(num(t, "rewardForKilling", 1));
    SceneObject& shake = shakeObject(s);
    shake.setParent(&logic, false);
    shake.transform().setLocalPosition({num(reach, "width", 2) * 0.5f, 0.3f, 0});
    shake.setActive(false);
    // Where speech bubbles will hang, over the head.
    s.create("DialogPoint", &logic).transform().setLocalPosition({0.3f, 1.5f, 0});
    e.logic = &logic;

    const Layout* layout = Layout::shared(text(t, "layout"));
    auto& parts = root.add<PartsOfEnemy>();
    e.parts = &parts;
    parts.logicObject = &logic;
    parts.secondsToDisappear = num(t, "secondsToDisappear", 8);
    parts.limbs = {logic.findChild("DialogPoint")};
    root.add<Animator>(std::move(animations));
    if (!layout) return e;

    SceneObject& skeleton = layout->build(s, &root);
    skeleton.name = "Skeleton";
    e.skeleton = &skeleton;
    const json skel = t.value("skeleton", json::object());
    const json joints = all.value("joints", json::object());
    const json rag = all.value("ragdoll", json::object());
    std::map<std::string, SceneObject*> byName;
    std::vector<SceneObject*> todo{&skeleton};
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        for (SceneObject* c : o->children())
            todo.push_back(c);
        if (o == &skeleton) continue;
        o->name = weaponName(o->name);
        byName[o->name] = o;
    }
    int partsLayer = layerOf("EnemyParts");
    for (auto& entry : byName) {
        const std::string& name = entry.first;
        SceneObject* o = entry.second;
        if (partsLayer >= 0) o->setLayer(partsLayer);
        if (!skel.contains(name)) continue;
        auto& body = o->add<Body>(BodyType::Kinematic);
        body.setLinearDamping(num(rag, "linearDamping", 0.1f));
        body.setAngularDamping(num(rag, "angularDamping", 1));
        bool weapon = name.rfind("WEAPON", 0) == 0;
        if (name == "WEAPON2") {
            // The briefcase's box sits on its first child.
            SceneObject& caseBox = s.create("Case", o);
            if (partsLayer >= 0) caseBox.setLayer(partsLayer);
            addCollider(caseBox, skel[name], true, num(rag, "partFriction", 0.4f));
        } else {
            addCollider(*o, skel[name], weapon, num(rag, "partFriction", 0.4f));
        }
    }
    std::string blood = text(t, "blood", "EnemyBlood");
    for (auto& entry : byName) {
        const std::string& name = entry.first;
        SceneObject* o = entry.second;
        if (!joints.contains(name)) continue;
        SceneObject* parent = o->parent();
        auto* parentBody = parent ? parent->get<Body>() : nullptr;
        if (!parentBody || !o->get<Body>()) continue;
        const json& j = joints[name];
        auto& hinge = o->add<Hinge>();
        hinge.setConnectedBody(parentBody);
        Vec2 lim = vec(j, "limits", {-30, 30});
        hinge.setLimits(lim.x, lim.y);
        hinge.setUseLimits(true);
        // Friction in the joint, so that limbs settle instead of swinging.
        hinge.setMotor(0, num(j, "friction", 0.5f));
        hinge.setUseMotor(true);
        if (j.contains("slump")) {
            auto& slump = o->add<RagdollSlump>();
            slump.speed = num(j["slump"], "speed", 0);
            slump.torque = num(j["slump"], "torque", 10);
            slump.seconds = num(j["slump"], "seconds", 0.3f);
        }
        auto& bp = o->add<BloodPart>();
        bp.Bloodpart = blood;
        bp.BoneToDetach = &hinge;
        bp.detachingRules = ruleNamed(text(j, "detach", "Default"));
        parts.elementsWithBloodPart.push_back(&bp);
    }
    for (const char* name : kRagdollOrder) {
        auto it = byName.find(name);
        parts.rbs.push_back(it != byName.end() ? it->second->get<Body>() : nullptr);
    }
    if (auto it = byName.find("EyesAlive"); it != byName.end()) parts.currentEyes = it->second;
    if (auto it = byName.find("EyesDead"); it != byName.end()) {
        parts.deadEyes = it->second;
        it->second->setActive(false);
    }

    SceneObject& centre = s.create("CheckCollisionWithBus", &root);
    Vec2 c = vec(t, "centre", {0, 0.3f});
    centre.transform().setLocalPosition({c.x, c.y, 0});
    auto& check = centre.add<CheckCollision>();
    check.logicObject = controller;
    check.ExplosionOnContact = text(t, "contactExplosion");

    const json stamp = t.value("stamp", json::object());
    SceneObject& mark = s.create("Stamp", &root);
    Vec2 at = vec(stamp, "offset", {0.3f, -0.3f});
    mark.transform().setLocalPosition({at.x, at.y, 0});
    auto& ms = mark.add<MakeStamp>();
    ms.Shape = text(stamp, "shape", "effects/blood-splat");
    ms.Size = vec(stamp, "size", {1.5f, 1});
    ms.Color = kBlood.withAlpha(0.92f);
    ms.Angle = Random::range(-20.f, 20.f);
    return e;
}

// ---- the kinds -------------------------------------------------------------------

struct KindAnimations {
    ControllerRef first, second;
};

Gait gaitOf(const std::string& kind) {
    const json& t = kindTuning(kind);
    Gait g;
    g.period = num(t, "walkPeriod", 1);
    g.bob = num(t, "bob", 0.05f);
    return g;
}

const Rig& rigFor(const std::string& kind) {
    static std::map<std::string, Rig> rigs;
    auto it = rigs.find(kind);
    if (it != rigs.end()) return it->second;
    const Layout* layout = Layout::shared(text(kindTuning(kind), "layout"));
    return rigs.emplace(kind, layout ? rigOf(*layout) : Rig{}).first->second;
}

const KindAnimations& standartAnimations() {
    static const KindAnimations a = [] {
        const Rig& rig = rigFor("EnemyStandart");
        const json& t = kindTuning("EnemyStandart");
        float hit = num(t, "hitPeriod", 1.4f);
        Gait g = gaitOf("EnemyStandart");
        Gait withCase = g;
        withCase.weaponInLeft = true;
        ClipRef win = winClip(rig, 0.62f);
        ClipRef none = explodeClip(rig, 0.5f);
        return KindAnimations{
            controllerOf(walkClip(rig, g), rulerClip(rig, hit), win, none),
            controllerOf(walkClip(rig, withCase), briefcaseClip(rig, hit), win, none)};
    }();
    return a;
}

ControllerRef pupilAnimations(const std::string& kind, bool fat) {
    static std::map<std::string, ControllerRef> made;
    auto it = made.find(kind);
    if (it != made.end()) return it->second;
    const Rig& rig = rigFor(kind);
    const json& t = kindTuning(kind);
    Gait g = gaitOf(kind);
    if (fat) {
        // He runs: long strides, arms pumping, leaning into it.
        g.thigh = 34;
        g.knee = 62;
        g.arm = 38;
        g.elbow = 40;
        g.lean = -9;
        g.heldArm = 0.8f;
    } else {
        g.thigh = 28;
        g.arm = 26;
        g.heldArm = 0.6f;
    }
    ControllerRef c = controllerOf(walkClip(rig, g), kickClip(rig, num(t, "hitPeriod", 1.1f)),
                                   winClip(rig, 0.5f), explodeClip(rig, 0.5f));
    return made.emplace(kind, c).first->second;
}

SceneObject& enemyStandart(Scene& s) {
    const KindAnimations& anims = standartAnimations();
    EnemyStandartController* c = nullptr;
    Built e = buildEnemy(s, "EnemyStandart", anims.first, c);
    c->animator1 = anims.first;
    c->animator2 = anims.second;
    if (e.skeleton) {
        c->weapon1 = e.skeleton->findDescendant("WEAPON");
        c->weapon2 = e.skeleton->findDescendant("WEAPON2");
    }
    c->colliderToChange = e.logic->get<BoxCollider>();
    return *e.root;
}

template <class Controller>
SceneObject& pupil(Scene& s, const std::string& kind, bool fat, Controller*& c) {
    Built e = buildEnemy(s, kind, pupilAnimations(kind, fat), c);
    const json& t = kindTuning(kind);
    // The root's own box: the laser tells a pupil from a school building by it.
    e.root->add<BoxCollider>(vec(t, "rootBox", {0.6f, 1.15f}));
    c->schoolBoyBlood = text(t, "burst", "SchoolBoyBlood");
    return *e.root;
}

SceneObject& schoolBoy(Scene& s) {
    EnemySchoolBoyController* c = nullptr;
    SceneObject& root = pupil(s, "SchoolBoy", false, c);
    c->backPackToThow = text(kindTuning("SchoolBoy"), "backpack", "SchoolBoyBackpack");
    return root;
}

SceneObject& schoolBoyFat(Scene& s) {
    EnemySchoolBoyFatController* c = nullptr;
    SceneObject& root = pupil(s, "SchoolBoyFat", true, c);
    c->schoolExplosion = text(kindTuning("SchoolBoyFat"), "explosion", "SchoolBoyFatExplosion");
    return root;
}

}  // namespace

void registerEnemyTemplates(Engine& engine) {
    Templates& t = engine.templates();
    t.add("EnemyStandart", enemyStandart);
    t.add("SchoolBoy", schoolBoy);
    t.add("SchoolBoyFat", schoolBoyFat);
    t.add("EnemyShake", shakeObject);
    t.add("EnemyHitDust", hitDust);
    t.add("EnemyBlood", enemyBlood);
    t.add("SchoolBoyBlood", schoolBoyBlood);
    t.add("SchoolBoyBackpack", backpack);
    t.add("SchoolBoyFatExplosion", [](Scene& s) -> SceneObject& {
        return explosion(s, "SchoolBoyFatExplosion", 1.1f, true);
    });
    t.add("EnemyBusExplosion",
          [](Scene& s) -> SceneObject& { return explosion(s, "EnemyBusExplosion", 0.8f, false); });
}

}  // namespace pb
