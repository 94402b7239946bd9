#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pb {

class Hinge;

// A joint of an enemy's skeleton that can bleed once and tear off once.
class BloodPart : public Component {
  public:
    enum class DetachingRules { forbidDetaching = 0, necessaryDetaching = 1, Default = 2 };

    bool EnableBlood = true;
    bool EnableDetachingBone = true;
    Vec3 Plus{};            // offset of the blood effect from the joint (x and y)
    std::string Bloodpart;  // the blood effect's template
    Ref<Hinge> BoneToDetach;
    DetachingRules detachingRules = DetachingRules::Default;

    // Bleeds (if it still may), then tears off (if it still may).
    void Release();
    void BloodCome();
    void DetachBone();

    // Force given to a limb torn off by chance, in world axes.
    static constexpr Vec2 kTearForce{200, 500};
};

}  // namespace pb
