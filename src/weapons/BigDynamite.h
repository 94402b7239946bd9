#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "weapons/ILittleTntThrower.h"

namespace pb {

// The big dynamite of the dynamite bus's defence: where it goes off on the
// ground it throws five little TNTs high out of its crater.
class BigDynamite : public Component, public ILittleTntThrower {
  public:
    std::string littleDynamitePrefab;

    void Throw3LittleTnts(Vec3 place) override;

    static constexpr float kLittleMass = 0.1f;
};

}  // namespace pb
