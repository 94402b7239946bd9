#pragma once

namespace pb {

// The weapon of a bus, on the object its manager field points at
// (BusController::bombManager and the others). The bus fires it with the
// bus's chosen alteration, and each weapon knows what its alterations shoot.
// The weapons sit above the bus (they read its stats), so the bus reaches
// them through this.
class IBusWeapon {
  public:
    virtual ~IBusWeapon() = default;
    // 0 DEFAULT, 1 FIRST, 2 SECOND.
    virtual void Fire(int alteration) = 0;
};

}  // namespace pb
