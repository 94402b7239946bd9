#pragma once

namespace pb {

// What the player steers the bus with: the flight controls (bus/Player) and
// the bus's own controller, which fires (bus/BusController). The end of a won
// battle takes both away, so that the bus neither moves nor fires.
class IBusControls {
  public:
    virtual ~IBusControls() = default;
    virtual void DisableBusControls() = 0;
};

}  // namespace pb
