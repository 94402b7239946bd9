#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "prefs/PrefKeys.h"

namespace pb {

// A text that shows a stored count as it is now (the coins, the chests in
// stock): `prefix` followed by the integer under `key`.
class PrefIntText : public Component {
  public:
    PrefIntText(IntKey storeKey, std::string textPrefix = {})
        : key(storeKey), prefix(std::move(textPrefix)) {}
    IntKey key;
    std::string prefix;

    void onEnable() override { onFrame(); }
    void onFrame() override;
};

}  // namespace pb
