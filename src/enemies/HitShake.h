#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace pb {

// The hit effect of an enemy, on its "shake" object. The object itself waits
// switched off under the logic object; each hit spawns a copy of it (from
// copyTemplate) where it is, and the copy, gone at the end of the frame, sets
// off the burst: dust and chips flying off whatever was hit.
class HitShake : public Component {
  public:
    std::string copyTemplate;  // the template this object is built from
    std::string burst;         // the effect a copy sets off

    void onCreate() override;
};

}  // namespace pb
