#pragma once

#include <cstdint>

namespace pb {

// The one random generator of the game. A seed makes a run repeat exactly, so
// the draws are our own (std distributions differ between standard libraries).
class Random {
  public:
    static void seed(uint64_t seed);
    // An integer in [a, b): b is never drawn; b <= a gives a.
    static int range(int a, int b);
    // A real number in [a, b]: both ends can be drawn.
    static float range(float a, float b);
    // A real number in [0, 1].
    static float value();
    static uint64_t next();
    // How value() maps 24 random bits onto [0, 1]: 0 and 0xffffff reach both ends.
    static float unitFromBits(uint32_t bits24);
};

}  // namespace pb
