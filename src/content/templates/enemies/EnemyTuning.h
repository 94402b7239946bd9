#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/Tuning.h"
#include "platform/engine/Math.h"
#include "platform/render/AnimationClip.h"

namespace pb {

// The enemy kinds as data/enemies.json tunes them, each value checked (a
// damaged one is a line and its default).
struct EnemyTuning {
    // The collider of one body part, in the part's own units, offset from its joint.
    struct PartShape {
        bool circle = false;
        float radius = 0.2f;
        Vec2 box{0.2f, 0.2f};
        Vec2 offset;
    };
    // A joint of the skeleton: its limits about the rest pose, its friction,
    // whether the limb may come off, and how it gives way at death.
    struct Joint {
        Vec2 limits{-30, 30};
        float friction = 0.5f;
        std::string detach = "Default";
        bool slumps = false;
        float slumpSpeed = 0, slumpTorque = 10, slumpSeconds = 0.3f;
    };
    // How a kind walks: stride, knee, arm swing and bob; the arm that holds
    // the weapon swings less.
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
    // One set of animations of a kind: the walk of its gait, and the keyed
    // clips (by name in "clips") it hits, cheers and explodes with.
    struct Animations {
        bool weaponInLeft = false;
        std::string hit = "kick", win = "cheer", explode = "swell";
        float hitSeconds = 1.1f, winSeconds = 0.5f, explodeSeconds = 0.5f;
        // Optional: how the kind comes out of a portal ("start"), then walks.
        std::string start;
        float startSeconds = 1;
    };
    // A track of a keyed clip: which part, which property, and keys over a
    // phase from 0 to 1.
    struct Track {
        enum class Kind { Angle, Shift, Lift, Raw, Tremble };
        std::string part;
        Kind kind = Kind::Angle;
        AnimationClip::Property property = AnimationClip::Property::RotationZ;
        std::vector<std::pair<float, float>> keys;
        int steps = 12;     // tremble: how many swings
        float degrees = 6;  // tremble: the last swing's size
    };
    struct Kind {
        std::string layout;
        float speed = 1, damage = 0.01f, cooldownTime = 1.2f;
        int rewardForKilling = 1;
        Vec2 reach{2, 1.6f};
        float reachOffsetY = 0.3f;
        float solidRadius = 0.4f, solidOffsetY = 0.1f;
        float secondsToDisappear = 8;
        std::string blood = "EnemyBlood", contactExplosion;
        std::string stampShape = "effects/blood-splat";
        Vec2 stampSize{1.5f, 1}, stampOffset{0.3f, -0.3f};
        Vec2 centre{0, 0.3f};
        std::map<std::string, PartShape> skeleton;
        Gait gait;
        std::vector<Animations> animations{Animations{}};
        Tuning block;  // the kind's own block, for what only its family reads
    };

    float linearDamping = 0.1f, angularDamping = 1, partFriction = 0.4f;
    std::map<std::string, Joint> joints;
    std::map<std::string, std::vector<Track>, std::less<>> clips;
    std::map<std::string, Kind, std::less<>> kinds;

    static EnemyTuning read(const std::string& asset = "data/enemies.json");
    // The kind of that name; one that the file lacks is one line and the defaults.
    const Kind& kind(std::string_view name) const;
    // The keyed clip of that name; one that the file lacks is one line and no motion.
    const std::vector<Track>& clip(std::string_view name) const;

    Tuning file;

  private:
    Kind missingKind_;
    std::vector<Track> noMotion_;
};

}  // namespace pb
