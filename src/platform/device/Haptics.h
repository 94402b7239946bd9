#pragma once

namespace pb {

// Short vibrations the player feels in the hand when something hits hard.
// Desktops give them through a rumble-capable haptic device or game
// controller; where there is none, and in headless runs, an impact does
// nothing. The settings' vibration switch turns the service off and on.
class Haptics {
  public:
    enum class Impact { Light, Medium };

    // Whether the device can give haptic feedback at all.
    static bool supported();

    // The player's switch. On until told otherwise.
    static void setEnabled(bool on) { enabled_ = on; }
    static bool enabled() { return enabled_; }

    static void impact(Impact kind);
    static void lightImpact() { impact(Impact::Light); }
    static void mediumImpact() { impact(Impact::Medium); }

    // Impacts given (switched on and supported) since the last reset, whether
    // or not a motor was there to turn: what tests and tools can observe.
    static int given(Impact kind) { return given_[static_cast<int>(kind)]; }
    static void resetCounts() { given_[0] = given_[1] = 0; }

    // Lets go of the device (end of the run); the next impact opens it again.
    static void close();

  private:
    static inline bool enabled_ = true;
    static inline int given_[2] = {0, 0};
};

}  // namespace pb
