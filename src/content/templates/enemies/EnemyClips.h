#pragma once

#include <map>
#include <string>

#include "content/templates/enemies/EnemyTuning.h"
#include "platform/render/AnimatorController.h"

namespace pb {

class Layout;

// The rest pose of a character layout, part by part, and the path of each part
// from the enemy's root (where the animator sits). The layout's "Weapon" parts
// are the skeleton's "WEAPON" ones.
struct Rig {
    struct Part {
        std::string path;
        Vec2 position;
        float rotation = 0;
    };
    std::map<std::string, Part> parts;
    Part none;

    static Rig of(const Layout& layout);
    const Part& at(const std::string& name) const;
};

// The skeleton's name of a layout part.
std::string skeletonName(const std::string& layoutName);

// The four animations of one set of a kind: its walk, drawn from its gait,
// and its keyed hit, cheer and explosion; "damage" switches walking and
// hitting, the triggers "win" and "explode" start the other two.
ControllerRef enemyAnimations(const Rig& rig, const EnemyTuning& tuning,
                              const EnemyTuning::Kind& kind, const EnemyTuning::Animations& set);

// One keyed clip of the data (by name in "clips") on a kind's rig, for the
// kinds that play clips of their own besides the animator's.
ClipRef enemyClip(const Rig& rig, const EnemyTuning& tuning, const std::string& clip,
                  const std::string& name, float seconds, bool loop);

}  // namespace pb
