#include "platform/audio/Reverb.h"

namespace pb {
namespace {

// Mutually prime delay lengths (in samples at 44.1 kHz) so the echoes of the
// combs never line up into a metallic ring.
constexpr size_t kLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617, 556, 441, 341, 225};

}  // namespace

Reverb::Reverb(float room, float damp)
    : feedback_(0.7f + 0.28f * room), damp_(0.05f + 0.9f * damp) {
    size_t total = 0;
    for (int i = 0; i < kCombs + kAllpasses; ++i) {
        start_[i] = total;
        length_[i] = kLengths[i];
        total += kLengths[i];
    }
    memory_.assign(total, 0.0f);
}

float Reverb::process(float in) {
    float* mem = memory_.data();
    const float input = in * 0.015f;
    float out = 0.0f;
    for (int c = 0; c < kCombs; ++c) {
        float* cell = mem + start_[c] + pos_[c];
        const float y = *cell;
        store_[c] = y * (1.0f - damp_) + store_[c] * damp_;
        *cell = input + store_[c] * feedback_;
        if (++pos_[c] == length_[c]) pos_[c] = 0;
        out += y;
    }
    for (int a = kCombs; a < kCombs + kAllpasses; ++a) {
        float* cell = mem + start_[a] + pos_[a];
        const float b = *cell;
        *cell = out + b * 0.5f;
        if (++pos_[a] == length_[a]) pos_[a] = 0;
        out = b - out;
    }
    return out;
}

}  // namespace pb
