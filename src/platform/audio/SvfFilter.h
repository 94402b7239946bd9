#pragma once

#include <cmath>

namespace pb {

// Trapezoidal state-variable filter: stays stable while its cutoff sweeps every
// sample, which the one-pole filters of classic chip synths do not, and gives
// low-, band- and high-pass outputs from one state.
class SvfFilter {
  public:
    struct Out {
        float low, band, high;
    };

    // cutoff in Hz, q from 0.5 (no resonance) upwards.
    void set(float cutoff, float q, float sampleRate) {
        const float nyquistGuard = sampleRate * 0.45f;
        if (cutoff > nyquistGuard) cutoff = nyquistGuard;
        if (cutoff < 10.0f) cutoff = 10.0f;
        g_ = std::tan(3.14159265358979f * cutoff / sampleRate);
        k_ = 1.0f / q;
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    }

    Out process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + g_ * a1_ * v3;
        const float v2 = ic2_ + g_ * v1;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

    void reset() { ic1_ = ic2_ = 0.0f; }

  private:
    float g_ = 0.1f, k_ = 2.0f, a1_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

}  // namespace pb
