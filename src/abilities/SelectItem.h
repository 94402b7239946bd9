#pragma once

#include "platform/engine/Component.h"

namespace pb {

// The item button of the battle, which places sputniks. The count placed in
// this battle is read by the results screen (more than two earn COLLECTOR).
class SelectItem : public Component {
  public:
    static inline int putniksSetted = 0;
};

}  // namespace pb
