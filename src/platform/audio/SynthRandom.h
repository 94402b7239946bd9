#pragma once

#include <cstdint>

namespace pb {

// A private generator for sound synthesis. The game's own Random is global and
// seeded per run; a clip must come out the same whatever the game did before,
// so every voice carries its own generator seeded from its recipe.
class SynthRandom {
  public:
    explicit SynthRandom(uint64_t seed)
        : state_(seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float bipolar() { return unit() * 2.0f - 1.0f; }

    // Mixes several numbers into one seed, so sub-generators (one per voice,
    // one per note) do not repeat each other's sequences.
    static uint64_t mix(uint64_t a, uint64_t b) {
        SynthRandom r(a ^ (b * 0xd1b54a32d192ed03ull));
        return r.next();
    }

  private:
    uint64_t state_;
};

}  // namespace pb
