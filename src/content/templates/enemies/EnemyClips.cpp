/*
 * Builds animation clips and state machines for enemies from a layout's rest pose and tuning data.
 * Rig::of first flattens the layout into paths and rest values; ClipBuilder then turns motions
 * given over a phase from 0 to 1 into timed keys on those paths. The walk is computed from sine
 * waves, while the other clips come from keyed tracks. enemyAnimations joins them into one
 * controller. Curves hold final local values, so whatever is meant relative to rest must have the
 * rest value added while the clip is built.
 */
#include "content/templates/enemies/EnemyClips.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Layout.h"

namespace pb {
namespace {

using Prop = AnimationClip::Property;
constexpr float kPi = 3.14159265f;

// A looping or one-off motion sampled into keys: each function gives a value
// for a phase in [0, 1].
class ClipBuilder {
  public:
    // The rig is kept by reference and must outlive the builder; the finished clip is shared and
    // needs neither. The default of 16 keys means 16 steps, so 17 keys.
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
    ClipBuilder& rise(const std::string& part, const std::function<float(float)>& f) {
        float rest = rig_.at(part).position.y;
        return track(part, Prop::PositionY, [&](float p) { return rest + f(p); });
    }
    // Keys of a property: the part's rotation as given (poses far from rest),
    // its place moved from rest, or any other property as given.
    ClipBuilder& keyed(const std::string& part, Prop prop,
                       const std::vector<std::pair<float, float>>& keys, float base) {
        // Times are phases scaled by the clip's length, and the base is added to each value. With
        // a length of 0.8 and a base of 0.3, the key (0.5, 0.1) becomes 0.4 at 0.4 s.
        std::vector<AnimationClip::Key> k;
        for (auto [t, v] : keys)
            k.emplace_back(t * length_, base + v);
        clip_->curve(rig_.at(part).path, prop, std::move(k), AnimationClip::Interpolation::Smooth);
        return *this;
    }
    ClipBuilder& raw(const std::string& part, Prop prop,
                     const std::vector<std::pair<float, float>>& keys) {
        std::vector<AnimationClip::Key> k;
        for (auto [t, v] : keys)
            k.emplace_back(t * length_, v);
        clip_->curve(rig_.at(part).path, prop, std::move(k), AnimationClip::Interpolation::Smooth);
        return *this;
    }
    ClipRef done() { return clip_; }

  private:
    ClipBuilder& track(const std::string& part, Prop prop, const std::function<float(float)>& f) {
        std::vector<AnimationClip::Key> k;
        // The bound is inclusive so that phase 1 gets its own key; a function with period 1 then
        // ends on its starting value and the loop closes without a jump.
        for (int i = 0; i <= keys_; ++i) {
            float p = static_cast<float>(i) / static_cast<float>(keys_);
            k.emplace_back(p * length_, f(p));
        }
        clip_->curve(rig_.at(part).path, prop, std::move(k), AnimationClip::Interpolation::Smooth);
        return *this;
    }

    const Rig& rig_;
    std::shared_ptr<AnimationClip> clip_;
    float length_;
    int keys_;
};

// One full swing per phase: 0 at 0, 1 at 0.25, -1 at 0.75. A shift of 0.5 gives the exact
// opposite, which is how the left leg follows the right.
float wave(float p, float shift = 0) {
    return std::sin(2 * kPi * (p + shift));
}

// The knee bends while the leg swings forward, most early in the swing.
float knee(float p, float bend) {
    // The bend peaks near phase 0.94, just before the thigh passes its rest angle, and is gone
    // from about 0.19 to 0.69, where only the constant 6 degrees remain. The cosine must be cut at
    // 0 before the power: a negative number to the power 1.5 is not a number.
    float c = std::cos(2 * kPi * p + 0.35f);
    return -(6 + bend * std::pow(std::max(0.f, c), 1.5f));
}

// The motions all repeat after phase 1, those with wave(2 * p) twice within it, so a new one must
// do the same or the loop will jerk.
ClipRef walkClip(const Rig& rig, const EnemyTuning::Gait& g) {
    ClipBuilder c(rig, "walk", g.period, true);
    // The arm that holds the weapon swings by the share heldArm, the other one fully. With arm 20
    // and heldArm 0.3 that is 6 degrees against 20.
    float rightArm = g.weaponInLeft ? 1.f : g.heldArm;
    float leftArm = g.weaponInLeft ? g.heldArm : 1.f;
    // Each arm swings against the leg on its own side, hence the opposite signs, and an elbow
    // bends further only while its arm is on the positive half of its swing. Body and head rock
    // twice per cycle, once for each step, in opposite directions.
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
            // The square makes the body sink twice per cycle, deepest at 0.25 and 0.75 when the
            // legs are furthest apart, and return to rest height as they pass each other.
            float s = wave(p);
            return -g.bob * s * s;
        });
    return c.done();
}

// A clip keyed in the data: the pose of each part over a phase from 0 to 1.
ClipRef keyedClip(const Rig& rig, const std::vector<EnemyTuning::Track>& tracks, const char* name,
                  float length, bool loop) {
    using Kind = EnemyTuning::Track::Kind;
    ClipBuilder c(rig, name, length, loop);
    // Angles are absolute and replace the part's rest rotation, while Shift and Lift are measured
    // from its rest place. Raw values go in unchanged, on the property named in the track.
    for (const EnemyTuning::Track& t : tracks) {
        switch (t.kind) {
            case Kind::Angle:
                c.keyed(t.part, Prop::RotationZ, t.keys, 0);
                break;
            case Kind::Shift:
                c.keyed(t.part, Prop::PositionX, t.keys, rig.at(t.part).position.x);
                break;
            case Kind::Lift:
                c.keyed(t.part, Prop::PositionY, t.keys, rig.at(t.part).position.y);
                break;
            case Kind::Raw:
                c.raw(t.part, t.property, t.keys);
                break;
            case Kind::Tremble: {
                // Either way in turn, growing to its full size at the end.
                std::vector<std::pair<float, float>> keys;
                // With 4 steps and 8 degrees the keys are 0, 2, -4, 6 and -8: the sign flips at
                // each step while the size grows evenly. The swing is around angle 0, not around
                // the rest angle.
                float steps = static_cast<float>(t.steps);
                for (int i = 0; i <= t.steps; ++i)
                    keys.emplace_back(static_cast<float>(i) / steps,
                                      (i % 2 ? t.degrees : -t.degrees) * i / steps);
                c.keyed(t.part, Prop::RotationZ, keys, 0);
                break;
            }
        }
    }
    return c.done();
}

}  // namespace

Rig Rig::of(const Layout& layout) {
    Rig rig;
    std::map<std::string, std::string> parentOf;
    // The parents are gathered in a pass of their own, because a part may be listed before its
    // parent.
    for (const Layout::Part& p : layout.parts())
        parentOf[p.name] = p.parent;
    for (const Layout::Part& p : layout.parts()) {
        std::string path = skeletonName(p.name);
        // A part may name a parent that names it back: stop at the first
        // repeat instead of going round.
        std::map<std::string, bool> seen{{p.name, true}};
        // Climbs to the top, putting each parent in front: a Hand in an Arm in a Body gives
        // "Body/Arm/Hand". A parent that isn't in the layout gets an empty entry from the map
        // lookup, which ends the climb after its name.
        for (std::string up = p.parent; !up.empty() && !seen[up]; up = parentOf[up]) {
            seen[up] = true;
            path = skeletonName(up) + "/" + path;
        }
        // Stored under the skeleton's name, so at() must be asked for "WEAPON", not "Weapon". If
        // two parts share a name, the later one wins.
        rig.parts[skeletonName(p.name)] = {"Skeleton/" + path, p.position, p.rotation};
    }
    return rig;
}

// An unknown name gives the shared blank part, with an empty path, instead of failing. The
// reference is into the rig and lasts no longer than it.
const Rig::Part& Rig::at(const std::string& name) const {
    auto it = parts.find(name);
    return it == parts.end() ? none : it->second;
}

std::string skeletonName(const std::string& layoutName) {
    if (layoutName == "Weapon") return "WEAPON";
    if (layoutName == "Weapon2") return "WEAPON2";
    return layoutName;
}

ClipRef enemyClip(const Rig& rig, const EnemyTuning& tuning, const std::string& clip,
                  const std::string& name, float seconds, bool loop) {
    return keyedClip(rig, tuning.clip(clip), name.c_str(), seconds, loop);
}

ControllerRef enemyAnimations(const Rig& rig, const EnemyTuning& tuning,
                              const EnemyTuning::Kind& kind, const EnemyTuning::Animations& set) {
    // The gait is copied because the holding hand belongs to the animation set, not to the kind,
    // and one kind may be built with several sets.
    EnemyTuning::Gait gait = kind.gait;
    gait.weaponInLeft = set.weaponInLeft;
    auto c = std::make_shared<AnimatorController>();
    // "damage" is a boolean, so the looping hit goes on until it is cleared; the others are
    // triggers that start a state once.
    c->boolean("damage").trigger("win").trigger("explode").trigger("test");
    c->state("walk", walkClip(rig, gait));
    c->state("hit", keyedClip(rig, tuning.clip(set.hit), "hit", set.hitSeconds, true));
    c->state("win", keyedClip(rig, tuning.clip(set.win), "win", set.winSeconds, true));
    c->state("explode",
             keyedClip(rig, tuning.clip(set.explode), "explode", set.explodeSeconds, false));
    c->transition("walk", "hit").when("damage", true);
    c->transition("hit", "walk").when("damage", false);
    c->fromAnyState("win").whenTrigger("win");
    c->fromAnyState("explode").whenTrigger("explode");
    // The thrown attack of the kinds that hit from afar starts the hit over.
    c->fromAnyState("hit").whenTrigger("test");
    // Only a set that names a start clip gets the trigger and the state; the clip plays through
    // once and then gives way to the walk.
    if (!set.start.empty()) {
        c->trigger("start");
        c->state("start", keyedClip(rig, tuning.clip(set.start), "start", set.startSeconds, false));
        c->fromAnyState("start").whenTrigger("start");
        c->transition("start", "walk").afterExitTime(1);
    }
    return c;
}

}  // namespace pb
