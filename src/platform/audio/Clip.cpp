/*
 * Converts float samples to 16-bit ones, one for one.
 */
#include "platform/audio/Clip.h"

#include <algorithm>
#include <cmath>

namespace pb {

std::vector<int16_t> Clip::toPcm(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float x = samples[i];
        // Clamping alone would let NaN through, so non-finite samples become silence; -1 maps to
        // -32767.
        const float s = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
        out[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
    }
    return out;
}

}  // namespace pb
