#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace pb {

// A text that shows a stored count as it is now (the coins, the chests in
// stock): `prefix` followed by the integer under `key`.
class PrefIntText : public Component {
  public:
    PrefIntText(std::string storeKey, std::string textPrefix = {})
        : key(std::move(storeKey)), prefix(std::move(textPrefix)) {}
    std::string key, prefix;

    void onEnable() override { onFrame(); }
    void onFrame() override;
};

}  // namespace pb
