#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pb {
namespace {

float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

}  // namespace

Limiter::Limiter(int sampleRate) : Limiter(sampleRate, Settings{}) {}

Limiter::Limiter(int sampleRate, Settings settings)
    : settings_(settings),
      ceiling_(dbToGain(settings.ceilingDb)),
      kneeStart_(dbToGain(settings.ceilingDb - settings.kneeDb / 2)),
      releaseCoef_(std::exp(-1.0f / (std::max(1e-4f, settings.releaseSeconds) *
                                     static_cast<float>(std::max(1, sampleRate))))) {}

// The soft knee with no ratio: below the knee the level passes, above it the
// level is held at the ceiling, and in between out = in - (in - start)^2 / 2W
// (in dB), which rises to the ceiling exactly at the knee's top and never
// goes past it.
float Limiter::gainFor(float level) const {
    if (level <= kneeStart_) return 1.0f;
    const float in = 20.0f * std::log10(level);
    const float w = settings_.kneeDb;
    const float start = settings_.ceilingDb - w / 2;
    float out = settings_.ceilingDb;
    if (w > 0 && in < settings_.ceilingDb + w / 2) {
        const float over = in - start;
        out = in - over * over / (2 * w);
    }
    return dbToGain(std::min(out, settings_.ceilingDb) - in);
}

void Limiter::process(float* samples, size_t frames, int channels) {
    const auto ch = static_cast<size_t>(std::max(1, channels));
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * ch;
        float peak = 0.0f;
        for (size_t c = 0; c < ch; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0.0f;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        // The peak level jumps up at once (no sample may pass the ceiling)
        // and falls away exponentially, which is the smooth release.
        envelope_ = std::max(peak, envelope_ * releaseCoef_);
        lastGain_ = gainFor(envelope_);
        for (size_t c = 0; c < ch; ++c)
            frame[c] = std::clamp(frame[c] * lastGain_, -ceiling_, ceiling_);
    }
}

void Limiter::process(int16_t* samples, size_t frames, int channels) {
    constexpr size_t kBlock = 256;
    float buffer[kBlock * 8];
    const auto ch = static_cast<size_t>(std::clamp(channels, 1, 8));
    const size_t perBlock = kBlock;
    for (size_t done = 0; done < frames; done += perBlock) {
        const size_t n = std::min(perBlock, frames - done);
        int16_t* in = samples + done * ch;
        for (size_t i = 0; i < n * ch; ++i)
            buffer[i] = static_cast<float>(in[i]) / 32768.0f;
        process(buffer, n, static_cast<int>(ch));
        for (size_t i = 0; i < n * ch; ++i)
            in[i] = static_cast<int16_t>(std::lrint(buffer[i] * 32767.0f));
    }
}

float Limiter::gainDb() const {
    return 20.0f * std::log10(lastGain_);
}

float Limiter::peakDb(const float* samples, size_t count) {
    float peak = 0.0f;
    for (size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak > 0 ? 20.0f * std::log10(peak) : -std::numeric_limits<float>::infinity();
}

}  // namespace pb
