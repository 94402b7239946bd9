#pragma once

#include <string>

namespace pb {

// The campaign's levels as the battle set-up checks them before a battle
// starts (levels/LevelOrganizer implements it, on the campaign controller's
// holder).
class IPlayableLevels {
  public:
    virtual ~IPlayableLevels() = default;
    // Why level `level` cannot be played; empty when it can.
    virtual std::string whyNotPlayable(int level) const = 0;
};

}  // namespace pb
