#pragma once

#include "platform/engine/Math.h"

namespace pb {

// What throws three little TNTs where a dynamite lands: the dynamite
// launcher of the dynamite bus and the big dynamite of its ability. The
// explosion reaches them through this, so it needs neither weapon.
class ILittleTntThrower {
  public:
    virtual ~ILittleTntThrower() = default;
    virtual void Throw3LittleTnts(Vec3 place) = 0;
};

}  // namespace pb
