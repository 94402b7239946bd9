/*
 * Turns recipes into finished samples. render() adds each layer through addLayer(), which draws a
 * train of copies with renderVoice(), and then applies echo, room, centring, loop cross-fade or
 * fade-out, and level, in that order. Callers that mix notes themselves can use layerSamples() and
 * addLayer() directly and get the raw layer without those later stages. The random streams are
 * seeded from the caller's seed, the layer and the copy, so changing how seeds are mixed or how
 * often a stream is drawn from changes the sound.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Reverb.h"
#include "platform/audio/SvfFilter.h"
#include "platform/audio/SynthRandom.h"

namespace pb {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSr = static_cast<float>(Synth::kSampleRate);
// Filters sweep smoothly enough when their coefficients follow every 8 samples.
constexpr int kControlEvery = 8;

// Band-limited step correction: takes the alias-making corner off saw and
// square edges, which is most of the difference between "chip" and "harsh".
float polyBlep(float t, float dt) {
    // Just after the wrap the correction starts at -1 (t = 0) and fades to 0 at t = dt; just
    // before it, it climbs from 0 to +1. The waves add or subtract it to bridge a jump of 2.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// What differs between the copies of one layer, with the note's overrides and the train's scaling
// already applied.
struct Voice {
    float freq;
    float sustain;
    float gain;
    uint64_t seed;
};

size_t voiceSamples(const SynthRecipe::Layer& l, float sustain) {
    return Synth::secondsToSamples(l.attack + sustain + l.decay);
}

// One copy of a voice, added into out[0..n).
void renderVoice(const SynthRecipe::Layer& l, const Voice& v, float* out, size_t n) {
    SynthRandom rng(v.seed);
    const size_t attackN = Synth::secondsToSamples(l.attack);
    const size_t sustainN = Synth::secondsToSamples(v.sustain);
    // The decay takes whatever is left of n, so n must be the full voiceSamples() length. It is at
    // least 1 because the envelope divides by it.
    const size_t decayN = std::max<size_t>(1, n > attackN + sustainN ? n - attackN - sustainN : 1);
    const size_t repeatN =
        l.repeat > 0 ? std::max<size_t>(1, Synth::secondsToSamples(l.repeat)) : 0;
    const float dt = 1.0f / kSr;
    const float octMin = std::log2(std::max(1.0f, l.freqMin));
    const float octMax = std::log2(std::max(l.freqMin + 1.0f, l.freqMax));

    float oct = 0, slideV = 0, duty = 0, phase = 0, noisePhase = 0, noise = rng.bipolar();
    size_t arpIndex = 0;
    size_t sinceRepeat = 0;
    // Phase, envelope, filters and noise are left running, so a repeat retriggers the pitch and
    // duty movement without a jump in the waveform's phase.
    auto restart = [&] {
        oct = std::log2(std::max(1.0f, v.freq));
        slideV = l.slide;
        duty = l.duty;
        arpIndex = 0;
        sinceRepeat = 0;
    };
    restart();
    float arpRatio = 1.0f;

    SvfFilter lp, hp;
    std::vector<SvfFilter> formants(l.formants.size());
    for (size_t i = 0; i < formants.size(); ++i)
        formants[i].set(l.formants[i].freq * l.formantShift, l.formants[i].q, kSr);
    const bool useLp = l.lowpass > 0.0f;
    const bool useHp = l.highpass > 0.0f;
    const float lpQ = 0.707f + l.resonance * 9.0f;
    float lpOct = useLp ? std::log2(l.lowpass) : 0.0f;
    float hpOct = useHp ? std::log2(l.highpass) : 0.0f;

    std::vector<float> flanger;
    size_t flangerPos = 0;
    if (l.flangerMs > 0.0f) flanger.assign(4096, 0.0f);

    // Envelope and tremolo at sample i; evaluated at control rate and
    // interpolated, which also softens stage corners by a fraction of a millisecond.
    auto envAt = [&](size_t i) {
        // With punch 0.5 the level jumps to 2 after the attack and falls to 1 by the end of the
        // sustain. Without a sustain the punch shapes the start of the decay instead. A stage of
        // zero samples is never entered, so its division is not reached.
        float env;
        if (i < attackN) {
            env = static_cast<float>(i) / static_cast<float>(attackN);
        } else if (i < attackN + sustainN) {
            const float x = static_cast<float>(i - attackN) / static_cast<float>(sustainN);
            env = 1.0f + 2.0f * l.punch * (1.0f - x);
        } else {
            const float x = std::min(
                1.0f, static_cast<float>(i - attackN - sustainN) / static_cast<float>(decayN));
            env = l.decayCurve == 1.0f ? 1.0f - x : std::pow(1.0f - x, l.decayCurve);
            if (sustainN == 0) env *= 1.0f + 2.0f * l.punch * (1.0f - x);
        }
        if (l.tremoloDepth > 0.0f) {
            const float t = static_cast<float>(i) * dt;
            env *= 1.0f - l.tremoloDepth * (0.5f + 0.5f * std::sin(2.0f * kPi * l.tremoloRate * t));
        }
        return env;
    };

    float freq = v.freq, dp = 0.0f, env0 = 0.0f, env1 = 0.0f;
    bool pitchDirty = true;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * dt;
        if (repeatN && sinceRepeat >= repeatN) {
            restart();
            pitchDirty = true;
        }
        const float tr = static_cast<float>(sinceRepeat) * dt;
        ++sinceRepeat;
        const size_t sub = i % kControlEvery;
        if (sub == 0) {
            env0 = envAt(i);
            // This is the same value the next block computes as its env0, so the ramps join. Past
            // the end of the voice the decay is clamped to silence.
            env1 = envAt(i + kControlEvery);
        }
        const float env =
            env0 + (env1 - env0) * (static_cast<float>(sub) / static_cast<float>(kControlEvery));

        // Arpeggio steps are checked every sample so they land on time.
        if (arpIndex < l.arp.size() && tr >= l.arp[arpIndex].first) {
            // Several steps due by the same sample collapse into the last of them. The list is
            // walked in order, so a step waits for those listed before it.
            while (arpIndex < l.arp.size() && tr >= l.arp[arpIndex].first)
                ++arpIndex;
            pitchDirty = true;
        }
        // Pitch: exponential slide with its own acceleration, clamped to the
        // range, at control rate.
        if (sub == 0 || pitchDirty) {
            // The slide advances once per block. A repeat or arpeggio step in mid-block only
            // recomputes the frequency, otherwise extra updates would speed the slide up.
            if (sub == 0) {
                const float blockDt = dt * kControlEvery;
                slideV += l.deltaSlide * blockDt;
                oct = std::clamp(oct + slideV * blockDt, octMin, octMax);
            }
            // Ratios apply to the slid pitch and do not accumulate: steps of 1.5 and 2 play at 1.5
            // and then 2 times it, not 3. They come after the clamp, so they may leave the range.
            arpRatio = arpIndex > 0 ? l.arp[arpIndex - 1].second : 1.0f;
            freq = std::exp2(oct) * arpRatio;
            if (l.vibratoDepth != 0.0f)
                freq *=
                    std::exp2(l.vibratoDepth / 12.0f * std::sin(2.0f * kPi * l.vibratoRate * t));
            // Capped at half a cycle so that the two corrected zones in polyBlep() cannot overlap.
            dp = std::min(0.5f, freq * dt);
            pitchDirty = false;
        }

        float s = 0.0f;
        switch (l.wave) {
            case SynthRecipe::Wave::Sine:
                s = std::sin(2.0f * kPi * phase);
                break;
            case SynthRecipe::Wave::Triangle:
                s = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                break;
            case SynthRecipe::Wave::Saw:
                // The drop from 1 to -1 is corrected by subtraction: just before the wrap 1 - 1 =
                // 0, and just after it -1 + 1 = 0.
                s = 2.0f * phase - 1.0f - polyBlep(phase, dp);
                break;
            case SynthRecipe::Wave::Square: {
                const float d = std::clamp(duty, 0.02f, 0.98f);
                s = (phase < d ? 1.0f : -1.0f) + polyBlep(phase, dp);
                // Phase measured from the falling edge, so the same correction fits there. With d
                // = 0.25, a phase of 0.25 gives 1.0, which wraps to 0.
                float p2 = phase + 1.0f - d;
                if (p2 >= 1.0f) p2 -= 1.0f;
                s -= polyBlep(p2, dp);
                s -= 2.0f * d - 1.0f;  // a narrow pulse sits off centre by exactly this much
                break;
            }
            case SynthRecipe::Wave::Noise:
                // Sample-and-hold noise: the frequency sets how grainy it is.
                noisePhase += freq * 32.0f * dt;
                // At 100 Hz a new value is drawn about 3200 times a second. However far the phase
                // overshoots, one sample draws at most one value.
                if (noisePhase >= 1.0f) {
                    noisePhase -= std::floor(noisePhase);
                    noise = rng.bipolar();
                }
                s = noise;
                break;
        }
        phase += freq * dt;
        if (phase >= 1.0f) phase -= std::floor(phase);
        duty += l.dutySweep * dt;

        if (l.noiseMix > 0.0f) s = s * (1.0f - l.noiseMix) + rng.bipolar() * l.noiseMix;

        // Runs at sample 0 too, so the coefficients are set before the first process() call.
        // Sweeps are in octaves per second and held between about 10.6 Hz and 20.2 kHz.
        if ((i % kControlEvery) == 0) {
            if (useLp) {
                lp.set(std::exp2(lpOct), lpQ, kSr);
                lpOct = std::clamp(lpOct + l.lowpassSweep * dt * kControlEvery, 3.4f, 14.3f);
            }
            if (useHp) {
                hp.set(std::exp2(hpOct), 0.707f, kSr);
                hpOct = std::clamp(hpOct + l.highpassSweep * dt * kControlEvery, 3.4f, 14.3f);
            }
        }
        if (!formants.empty()) {
            // The formants run side by side on the same input and replace it. A band output peaks
            // at about q, so dividing by q keeps a sharper formant from also being louder.
            float sum = 0.0f;
            for (size_t f = 0; f < formants.size(); ++f)
                sum += formants[f].process(s).band * l.formants[f].gain * 4.0f / l.formants[f].q;
            s = sum;
        }
        if (useLp) s = lp.process(s).low;
        if (useHp) s = hp.process(s).high;

        if (!flanger.empty()) {
            // Stored before the delayed copy is mixed in, so the flanger does not feed back into
            // itself.
            flanger[flangerPos] = s;
            const float ms = std::clamp(l.flangerMs + l.flangerSweep * t, 0.05f, 40.0f);
            const float back = ms * 0.001f * kSr;
            const float readPos = static_cast<float>(flangerPos) - back + 4096.0f;
            const size_t i0 = static_cast<size_t>(readPos) % 4096;
            const float frac = readPos - std::floor(readPos);
            const float delayed = flanger[i0] * (1.0f - frac) + flanger[(i0 + 1) % 4096] * frac;
            s = s + delayed * l.flangerMix;
            flangerPos = (flangerPos + 1) % 4096;
        }

        out[i] += s * env * v.gain;
    }
}

}  // namespace

size_t Synth::secondsToSamples(double seconds) {
    // Also keeps a negative time from turning into a huge unsigned count.
    if (seconds <= 0.0) return 0;
    return static_cast<size_t>(std::llround(seconds * kSampleRate));
}

size_t Synth::lengthSamples(const SynthRecipe& recipe) {
    return std::max<size_t>(1, secondsToSamples(recipe.seconds()));
}

size_t Synth::layerSamples(const SynthRecipe::Layer& layer, const Note& note) {
    const float sustain = note.sustain >= 0.0f ? note.sustain : layer.sustain;
    SynthRecipe::Layer l = layer;
    l.sustain = sustain;
    // One spare sample, because addLayer() rounds start and length separately: 0.6 and 0.6 samples
    // round to 1 + 1, while their sum of 1.2 rounds to 1.
    return secondsToSamples(l.span()) + 1;
}

void Synth::addLayer(const SynthRecipe::Layer& layer, const Note& note, uint64_t seed,
                     std::vector<float>& out, size_t at) {
    // A sustain of 0 counts as an override and only a negative one falls back to the layer,
    // whereas a frequency of 0 already means the layer's own.
    const float sustain = note.sustain >= 0.0f ? note.sustain : layer.sustain;
    const float baseFreq = (note.freq > 0.0f ? note.freq : layer.freq) * layer.ratio;
    SynthRandom jitter(SynthRandom::mix(seed, 0x7a11));
    float freq = baseFreq;
    float gain = layer.gain * note.gain;
    for (int copy = 0; copy < layer.trainCount; ++copy) {
        float start = static_cast<float>(copy) * layer.trainInterval;
        // The first copy is never moved. With interval 0.1, jitter 0.4 and a draw of 0.75, copy 1
        // starts at 0.1 + 0.4 * 0.1 * 0.25 = 0.11 seconds.
        if (copy > 0) start += layer.trainJitter * layer.trainInterval * (jitter.unit() - 0.5f);
        const size_t from = at + secondsToSamples(std::max(0.0f, start));
        const size_t n = voiceSamples(layer, sustain);
        if (from < out.size() && n > 0) {
            const size_t fit = std::min(n, out.size() - from);
            // Rendered at full length even when only part fits; passing the shorter length would
            // squeeze the decay instead of cutting it off.
            std::vector<float> voice(n, 0.0f);
            renderVoice(layer, {freq, sustain, gain, SynthRandom::mix(seed, copy + 1)},
                        voice.data(), n);
            for (size_t i = 0; i < fit; ++i)
                out[from + i] += voice[i];
        }
        freq *= layer.trainPitch;
        gain *= layer.trainGain;
    }
}

std::vector<float> Synth::render(const SynthRecipe& recipe) {
    const size_t cross = secondsToSamples(recipe.loopCrossfade);
    const size_t n = lengthSamples(recipe) + cross;
    std::vector<float> out(n, 0.0f);
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const auto& l = recipe.layers[i];
        // The index is part of the seed so that layers sharing a seed value still get different
        // noise and jitter.
        addLayer(l, Note{}, SynthRandom::mix(recipe.seed, l.seed * 131 + i), out,
                 secondsToSamples(l.offset));
    }

    if (recipe.echo.delay > 0.0f && recipe.echo.count > 0) {
        const size_t d = std::max<size_t>(1, secondsToSamples(recipe.echo.delay));
        // Each repeat is taken from this untouched copy, otherwise echoes would echo again.
        // Feedback 0.5 gives repeats at 0.5, 0.25 and 0.125; what falls past the end is dropped.
        const std::vector<float> dry = out;
        float g = 1.0f;
        for (int k = 1; k <= recipe.echo.count; ++k) {
            g *= recipe.echo.feedback;
            for (size_t i = 0; i + k * d < n; ++i)
                out[i + k * d] += dry[i] * g;
        }
    }

    if (recipe.room.mix > 0.0f) {
        Reverb room(recipe.room.size, recipe.room.damp);
        for (auto& s : out)
            s += room.process(s) * recipe.room.mix;
    }

    // DC blocker: pulse waves with uneven duty and lopsided thumps would
    // otherwise push the speaker off centre. A sample that went to infinity
    // (a filter driven past its range) is dropped rather than spread.
    float x1 = 0.0f, y1 = 0.0f;
    for (auto& s : out) {
        if (!std::isfinite(s)) s = 0.0f;
        // A constant input of 1 comes out as 1, 0.9985, 0.997 and so on towards 0, while quick
        // changes pass almost unaltered.
        const float y = s - x1 + 0.9985f * y1;
        x1 = s;
        y1 = y;
        s = y;
    }

    if (cross > 0) {
        // Equal-power cross-fade of the overhang into the start: the last kept
        // sample is followed, on looping, by what came right after it.
        const size_t keep = n - cross;
        for (size_t i = 0; i < cross; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(cross);
            out[i] = out[i] * std::sin(x * kPi * 0.5f) + out[keep + i] * std::cos(x * kPi * 0.5f);
        }
        // Back to lengthSamples(), the length the catalogue reports for this recipe.
        out.resize(keep);
    } else {
        // With a fade of 4 samples the last four are scaled by 0.75, 0.5, 0.25 and 0. A fade of 0
        // skips the loop and its division.
        const size_t fadeN = std::min(n, secondsToSamples(recipe.fadeOut));
        for (size_t i = 0; i < fadeN; ++i)
            out[n - 1 - i] *= static_cast<float>(i) / fadeN;
    }

    float peak = 0.0f;
    for (float s : out)
        peak = std::max(peak, std::fabs(s));
    // A peak of 0.5 with normalize 0.8 and gain 1 gives a scale of 1.6. Near-silent clips keep the
    // plain gain, since dividing by their peak would blow up.
    float scale = recipe.gain;
    if (recipe.normalize > 0.0f && peak > 1e-9f) scale *= recipe.normalize / peak;
    float bent = 0.0f;
    for (auto& s : out) {
        float y = s * scale;
        // Soft ceiling: anything left above 0.9 bends into the last tenth
        // instead of clipping hard.
        const float a = std::fabs(y);
        // The curve leaves 0.9 at the same slope, so there is no kink: 1.0 becomes about 0.976 and
        // 1.2 about 0.9995.
        if (a > 0.9f) y = std::copysign(0.9f + 0.1f * std::tanh((a - 0.9f) / 0.1f), y);
        s = std::isfinite(y) ? y : 0.0f;
        bent = std::max(bent, std::fabs(s));
    }
    // A normalised sound driven into the ceiling (gain above 1) keeps the
    // shape the ceiling gave it but comes down to -1 dBFS like every other
    // clip, so sounds that meet in the mix start with headroom.
    if (recipe.normalize > 0.0f && bent > kPeakCeiling) {
        // One factor for the whole clip, so the balance between its samples is unchanged.
        const float k = kPeakCeiling / bent;
        for (auto& s : out)
            s *= k;
    }
    return out;
}

}  // namespace pb
