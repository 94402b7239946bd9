#include "platform/audio/Reverb.h"

namespace pb {
namespace {

// Mutually prime delay lengths (in samples at 44.1 kHz) so the echoes of the
// combs never line up into a metallic ring.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassLengths[] = {556, 441, 341, 225};

}  // namespace

Reverb::Reverb(float room, float damp)
    : feedback_(0.7f + 0.28f * room), damp_(0.05f + 0.9f * damp) {
    for (int n : kCombLengths)
        combs_.push_back(Line{std::vector<float>(n, 0.0f)});
    for (int n : kAllpassLengths)
        allpasses_.push_back(Line{std::vector<float>(n, 0.0f)});
}

float Reverb::process(float in) {
    const float input = in * 0.015f;
    float out = 0.0f;
    for (auto& c : combs_) {
        float y = c.buf[c.pos];
        c.store = y * (1.0f - damp_) + c.store * damp_;
        c.buf[c.pos] = input + c.store * feedback_;
        if (++c.pos == c.buf.size()) c.pos = 0;
        out += y;
    }
    for (auto& a : allpasses_) {
        float b = a.buf[a.pos];
        a.buf[a.pos] = out + b * 0.5f;
        if (++a.pos == a.buf.size()) a.pos = 0;
        out = b - out;
    }
    return out;
}

}  // namespace pb
