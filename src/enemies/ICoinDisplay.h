#pragma once

namespace pb {

// The coin balance on the battle screen (levels/Coins). A kill pays coins and
// plays the display's animation through this, so the enemies need not know
// the level's screens.
class ICoinDisplay {
  public:
    virtual ~ICoinDisplay() = default;
    virtual void PlayAnimation() = 0;
};

}  // namespace pb
