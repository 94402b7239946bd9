#pragma once

#include <cstddef>
#include <cstdint>

namespace pb {

// The last stage of the mix: a peak limiter that keeps every sample at or
// below its ceiling however many sounds meet (ten explosions at once), and
// leaves the mix alone while it stays well under it. It has no look-ahead, so
// it adds no delay: the gain falls at once when a peak comes, along a soft
// knee that starts bending a few dB below the ceiling, and comes back up
// smoothly as the peak level decays. Runs on the audio thread; one instance
// per stream.
class Limiter {
  public:
    struct Settings {
        float ceilingDb = -1.0f;       // no output sample is louder
        float kneeDb = 4.0f;           // the bend is this wide, centred on the ceiling
        float releaseSeconds = 0.25f;  // the peak level falls by 1/e in this time
    };

    explicit Limiter(int sampleRate);
    Limiter(int sampleRate, Settings settings);

    // In place, interleaved frames of `channels` samples; the channels share
    // one gain so the picture does not move.
    void process(float* samples, size_t frames, int channels = 1);
    // 16-bit samples, the same way (a device that plays integers).
    void process(int16_t* samples, size_t frames, int channels = 1);

    // The gain the last sample got, in dB (0 = untouched, negative = limited).
    float gainDb() const;
    const Settings& settings() const { return settings_; }
    // The loudest sample of a stream in dBFS (-inf for silence).
    static float peakDb(const float* samples, size_t count);

  private:
    float gainFor(float level) const;

    Settings settings_;
    float ceiling_;      // linear
    float kneeStart_;    // linear level where the bend starts
    float releaseCoef_;  // per sample
    float envelope_ = 0.0f;
    float lastGain_ = 1.0f;
};

}  // namespace pb
