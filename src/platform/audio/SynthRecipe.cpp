/*
 * Parses sound recipes from JSON, works out how long they play, and derives altered copies.
 * fromJson walks the top-level keys and hands each entry of "layers" to layerFromJson; both start
 * from a default-built struct, so a key left out keeps its default. Single values are given their
 * limits as they are read, while total length is checked once the fields are in, through span()
 * for a layer and seconds() for the whole sound. variant() takes a finished recipe and returns a
 * changed copy.
 */
#include "platform/audio/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/audio/JsonNumbers.h"

namespace pb {
namespace {

using json = nlohmann::json;

// Matches exact lower-case names. Anything else throws, so a misspelt wave stops the parse instead
// of falling back to the default square.
SynthRecipe::Wave waveFromName(const std::string& s) {
    if (s == "square") return SynthRecipe::Wave::Square;
    if (s == "saw") return SynthRecipe::Wave::Saw;
    if (s == "sine") return SynthRecipe::Wave::Sine;
    if (s == "triangle") return SynthRecipe::Wave::Triangle;
    if (s == "noise") return SynthRecipe::Wave::Noise;
    throw std::runtime_error("unknown wave \"" + s + "\"");
}

// Vowel formants (Hz) of an adult voice; laughs and shouts pick one and shift it.
std::vector<SynthRecipe::Formant> vowel(const std::string& v) {
    // Each entry is {Hz, gain, q}. The lowest band has gain 1 and the higher ones are quieter, in
    // falling order.
    if (v == "a") return {{800, 1.0f, 9}, {1200, 0.6f, 10}, {2800, 0.25f, 12}};
    if (v == "e") return {{500, 1.0f, 9}, {1800, 0.5f, 10}, {2600, 0.25f, 12}};
    if (v == "i") return {{300, 1.0f, 9}, {2300, 0.45f, 11}, {3000, 0.3f, 12}};
    if (v == "o") return {{500, 1.0f, 9}, {850, 0.7f, 10}, {2500, 0.15f, 12}};
    if (v == "u") return {{350, 1.0f, 9}, {650, 0.5f, 10}, {2500, 0.1f, 12}};
    throw std::runtime_error("unknown vowel \"" + v + "\"");
}

// Limits of hand-written recipes: generous for sound design, tight enough
// that no value can make the synthesiser run for ever or divide by zero.
constexpr double kHz = 40000;   // any frequency
constexpr double kRate = 1000;  // octaves, semitones or cycles per second
// Also the upper bound of punch and decayCurve.
constexpr double kGain = 100;   // any gain
constexpr double kRatio = 64;   // any frequency ratio
// Bounds single times only; their sums are checked at the end of layerFromJson and fromJson.
constexpr double kTime = SynthRecipe::kMaxSeconds;

using jsonnum::number;

}  // namespace

// Counts from the start of the first copy to the end of the last, without the layer's offset.
// Three copies 0.2 s apart with jitter 0.5 and a duration of 0.3 s give 0.4 + 0.05 + 0.3 = 0.75 s.
float SynthRecipe::Layer::span() const {
    // A layer filled in by code may hold a count of 0, which would make the interval term
    // negative; it is measured as one copy.
    const int copies = std::max(1, trainCount);
    // Jitter can push the last copy later by half an interval at most.
    const float jitterRoom = trainJitter * trainInterval * 0.5f;
    return (copies - 1) * trainInterval + (copies > 1 ? jitterRoom : 0.0f) + duration();
}

float SynthRecipe::seconds() const {
    float end = 0.0f;
    for (const auto& l : layers)
        end = std::max(end, l.offset + l.span());
    if (echo.delay > 0.0f) end += echo.delay * static_cast<float>(std::max(0, echo.count));
    if (room.mix > 0.0f) end += room.tail;
    if (loopCrossfade > 0.0f) end = std::max(0.0f, end - loopCrossfade);
    return end;
}

SynthRecipe::Layer SynthRecipe::layerFromJson(const json& j) {
    if (!j.is_object()) throw std::runtime_error("a layer must be an object");
    Layer l;
    // nlohmann's default object type visits keys in sorted order, not in the order they were
    // written, so no branch may rely on the author's ordering.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k == "wave") {
            l.wave = waveFromName(jsonnum::string(v, k));
        } else if (k == "freq") {
            l.freq = number(v, k, 0, kHz);
        } else if (k == "freqMin") {
            l.freqMin = number(v, k, 0, kHz);
        } else if (k == "freqMax") {
            l.freqMax = number(v, k, 0, kHz);
        } else if (k == "slide") {
            l.slide = number(v, k, -kRate, kRate);
        } else if (k == "deltaSlide") {
            l.deltaSlide = number(v, k, -kRate, kRate);
        } else if (k == "vibratoDepth") {
            // Up to 48 semitones, which is four octaves, either way.
            l.vibratoDepth = number(v, k, -48, 48);
        } else if (k == "vibratoRate") {
            l.vibratoRate = number(v, k, 0, kRate);
        } else if (k == "tremoloDepth") {
            l.tremoloDepth = number(v, k, 0, 1);
        } else if (k == "tremoloRate") {
            l.tremoloRate = number(v, k, 0, kRate);
        } else if (k == "attack") {
            l.attack = number(v, k, 0, kTime);
        } else if (k == "sustain") {
            l.sustain = number(v, k, 0, kTime);
        } else if (k == "decay") {
            l.decay = number(v, k, 0, kTime);
        } else if (k == "punch") {
            l.punch = number(v, k, 0, kGain);
        } else if (k == "decayCurve") {
            l.decayCurve = number(v, k, 0.01, kGain);
        } else if (k == "arp") {
            if (!v.is_array()) throw std::runtime_error("arp is a list of [time, ratio] pairs");
            for (const auto& step : v) {
                if (!step.is_array() || step.size() != 2)
                    throw std::runtime_error("arp steps are [time, ratio] pairs");
                l.arp.emplace_back(number(step[0], "arp time", 0, kTime),
                                   number(step[1], "arp ratio", 0.001, kRatio));
            }
            // Steps may be written in any order; sorting pairs puts them by time, then by ratio.
            // [[0.2, 2], [0.1, 1.5]] becomes 0.1 first, then 0.2.
            std::sort(l.arp.begin(), l.arp.end());
        } else if (k == "duty") {
            l.duty = number(v, k, 0, 1);
        } else if (k == "dutySweep") {
            l.dutySweep = number(v, k, -kRate, kRate);
        } else if (k == "repeat") {
            l.repeat = number(v, k, 0, kTime);
        } else if (k == "noiseMix") {
            l.noiseMix = number(v, k, 0, 1);
        } else if (k == "lowpass") {
            l.lowpass = number(v, k, 0, kHz);
        } else if (k == "lowpassSweep") {
            l.lowpassSweep = number(v, k, -kRate, kRate);
        } else if (k == "resonance") {
            l.resonance = number(v, k, 0, 1);
        } else if (k == "highpass") {
            l.highpass = number(v, k, 0, kHz);
        } else if (k == "highpassSweep") {
            l.highpassSweep = number(v, k, -kRate, kRate);
        } else if (k == "vowel") {
            // Fills the same list as "formants". Keys arrive sorted, so when a layer has both, the
            // vowel is read later and replaces the hand-written bands.
            l.formants = vowel(jsonnum::string(v, k));
        } else if (k == "formants") {
            l.formants.clear();
            if (!v.is_array()) throw std::runtime_error("formants are a list");
            for (const auto& f : v) {
                if (!f.is_array() || f.empty() || f.size() > 3)
                    throw std::runtime_error("a formant is [freq, gain, q]");
                // Gain and q are optional: [700] alone keeps the struct's gain of 1 and q of 8.
                Formant fm;
                fm.freq = number(f[0], "formant freq", 0, kHz);
                if (f.size() > 1) fm.gain = number(f[1], "formant gain", -kGain, kGain);
                // The band's loudness is divided by its q.
                if (f.size() > 2) fm.q = number(f[2], "formant q", 0.1, 1000);
                l.formants.push_back(fm);
            }
        } else if (k == "formantShift") {
            l.formantShift = number(v, k, 0.01, kRatio);
        } else if (k == "flangerMs") {
            l.flangerMs = number(v, k, 0, 40);
        } else if (k == "flangerSweep") {
            l.flangerSweep = number(v, k, -kRate, kRate);
        } else if (k == "flangerMix") {
            l.flangerMix = number(v, k, -1, 1);
        } else if (k == "gain") {
            l.gain = number(v, k, -kGain, kGain);
        } else if (k == "offset") {
            l.offset = number(v, k, 0, kTime);
        } else if (k == "ratio") {
            l.ratio = number(v, k, 0.001, kRatio);
        } else if (k == "train") {
            // The third arguments repeat the defaults declared in Layer, so a change to one
            // belongs in the other too. The same holds for echo and room in fromJson.
            l.trainCount = jsonnum::whole(v, "count", 1, 1, 1000);
            l.trainInterval = number(v, "interval", 0.1f, 0, kTime);
            l.trainPitch = number(v, "pitch", 1.0f, 0.001, kRatio);
            l.trainGain = number(v, "gain", 1.0f, 0, kGain);
            l.trainJitter = number(v, "jitter", 0.0f, 0, 1);
        } else if (k == "seed") {
            l.seed = jsonnum::seed(v, k);
        } else if (k == "comment") {
        } else {
            // "comment" is accepted above and ignored, so recipes can carry notes.
            throw std::runtime_error("unknown layer field \"" + k + "\"");
        }
    }
    // Needs the finished layer, because fields that are each within bounds can add up to too much:
    // attack 30, sustain 30 and the default decay of 0.2 make 60.2 s and are refused.
    if (l.offset + l.span() > kTime)
        throw std::runtime_error("a layer must end within " + jsonnum::text(kTime) + " seconds");
    return l;
}

SynthRecipe SynthRecipe::fromJson(const json& j) {
    if (!j.is_object()) throw std::runtime_error("a recipe must be an object");
    SynthRecipe r;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k == "layers") {
            if (!v.is_array()) throw std::runtime_error("layers are a list");
            for (const auto& l : v)
                r.layers.push_back(layerFromJson(l));
        } else if (k == "seed") {
            r.seed = jsonnum::seed(v, k);
        } else if (k == "gain") {
            r.gain = number(v, k, 0, kGain);
        } else if (k == "normalize") {
            r.normalize = number(v, k, 0, 1);
        } else if (k == "fadeOut") {
            r.fadeOut = number(v, k, 0, kTime);
        } else if (k == "loopCrossfade") {
            r.loopCrossfade = number(v, k, 0, kTime);
        } else if (k == "echo") {
            r.echo.delay = number(v, "delay", 0.0f, 0, kTime);
            r.echo.feedback = number(v, "feedback", 0.4f, 0, 1);
            r.echo.count = jsonnum::whole(v, "count", 3, 0, 100);
        } else if (k == "room") {
            r.room.mix = number(v, "mix", 0.0f, 0, 1);
            r.room.size = number(v, "size", 0.5f, 0, 1);
            r.room.damp = number(v, "damp", 0.5f, 0, 1);
            r.room.tail = number(v, "tail", 0.6f, 0, kTime);
        } else if (k == "comment") {
        } else {
            throw std::runtime_error("unknown recipe field \"" + k + "\"");
        }
    }
    if (r.layers.empty()) throw std::runtime_error("a recipe needs at least one layer");
    // Layers that passed their own check can still be too long together with the tails: a layer
    // ending at 10 s with 100 echoes of 1 s comes to 110 s.
    if (r.seconds() > kTime)
        throw std::runtime_error("a sound must end within " + jsonnum::text(kTime) + " seconds");
    return r;
}

// Changes a copy and leaves this recipe as it is. Both factors must be above zero: stretch is a
// divisor below, and pitch goes through a square root.
SynthRecipe SynthRecipe::variant(float pitch, float stretch, uint64_t seedOffset) const {
    SynthRecipe r = *this;
    // Only the recipe's seed moves; the layers keep their own, which are added to it, so voices
    // stay distinct from one another.
    r.seed += seedOffset;
    for (auto& l : r.layers) {
        l.freq *= pitch;
        l.freqMin *= pitch;
        // The upper limit is raised but never lowered: from 16000 Hz, pitch 2 gives 32000 and
        // pitch 0.5 leaves 16000. The lower limit above follows pitch both ways.
        l.freqMax = std::max(l.freqMax, l.freqMax * pitch);
        if (l.lowpass > 0) l.lowpass *= pitch;
        if (l.highpass > 0) l.highpass *= pitch;
        l.formantShift *= std::sqrt(pitch);  // a higher voice moves its vowels less than its pitch
        l.attack *= stretch;
        l.sustain *= stretch;
        l.decay *= stretch;
        l.offset *= stretch;
        l.trainInterval *= stretch;
        l.repeat *= stretch;
        for (auto& a : l.arp)
            a.first *= stretch;
        // Rates shrink as times grow, so the sweep covers the same interval. A slide of 2 octaves
        // per second over 0.5 s rises one octave; with stretch 2 it is 1 octave per second over 1
        // s, still one octave.
        l.slide /= stretch;
        // Per second per second, so its effect grows with the square of time and the divisor is
        // squared: stretch 2 divides it by 4.
        l.deltaSlide /= stretch * stretch;
        l.lowpassSweep /= stretch;
        l.highpassSweep /= stretch;
    }
    r.echo.delay *= stretch;
    // Scaled with the layers so that the seam stays in proportion to the loop. The room's tail and
    // fadeOut keep their length in seconds.
    r.loopCrossfade *= stretch;
    return r;
}

}  // namespace pb
