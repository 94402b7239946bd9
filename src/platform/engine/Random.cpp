/*
 * Produces random numbers from a single 256-bit state shared by the whole process. Integer and
 * real draws alike end in next, which advances that state, so an extra draw in one place shifts
 * the results everywhere after it. Seeding overwrites the whole state, and the same seed followed
 * by the same calls repeats the same numbers.
 */
#include "platform/engine/Random.h"

namespace pb {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and well distributed.
struct State {
    uint64_t s[4];
};

State& state() {
    // Built on first use from a fixed constant, so draws made before any seeding repeat from run
    // to run too.
    static State st = [] {
        State x{};
        uint64_t z = 0x9e3779b97f4a7c15ull;
        for (auto& v : x.s) {
            z += 0x9e3779b97f4a7c15ull;
            uint64_t t = z;
            t = (t ^ (t >> 30)) * 0xbf58476d1ce4e5b9ull;
            t = (t ^ (t >> 27)) * 0x94d049bb133111ebull;
            v = t ^ (t >> 31);
        }
        return x;
    }();
    return st;
}

// k must lie in 1 to 63, as a shift by 64 is undefined.
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::seed(uint64_t seed) {
    uint64_t z = seed;
    for (auto& v : state().s) {
        z += 0x9e3779b97f4a7c15ull;
        uint64_t t = z;
        t = (t ^ (t >> 30)) * 0xbf58476d1ce4e5b9ull;
        t = (t ^ (t >> 27)) * 0x94d049bb133111ebull;
        v = t ^ (t >> 31);
    }
}

uint64_t Random::next() {
    auto& s = state().s;
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened before subtracting, because b - a can overflow int when the ends have opposite
    // signs.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // The limit is a multiple of the span; for a span of 10, just the top six 64-bit values are
    // drawn again.
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::unitFromBits(uint32_t bits24) {
    // Divided by 2^24 - 1 rather than 2^24, so that 1 itself can be drawn.
    return static_cast<float>(bits24 & 0xffffffu) / static_cast<float>((1u << 24) - 1);
}

float Random::value() {
    return unitFromBits(static_cast<uint32_t>(next() >> 40));
}

float Random::range(float a, float b) {
    return a + (b - a) * value();
}

}  // namespace pb
