#include "platform/audio/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pb {
namespace {

using json = nlohmann::json;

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
    if (v == "a") return {{800, 1.0f, 9}, {1200, 0.6f, 10}, {2800, 0.25f, 12}};
    if (v == "e") return {{500, 1.0f, 9}, {1800, 0.5f, 10}, {2600, 0.25f, 12}};
    if (v == "i") return {{300, 1.0f, 9}, {2300, 0.45f, 11}, {3000, 0.3f, 12}};
    if (v == "o") return {{500, 1.0f, 9}, {850, 0.7f, 10}, {2500, 0.15f, 12}};
    if (v == "u") return {{350, 1.0f, 9}, {650, 0.5f, 10}, {2500, 0.1f, 12}};
    throw std::runtime_error("unknown vowel \"" + v + "\"");
}

float num(const json& v, const std::string& key) {
    if (!v.is_number()) throw std::runtime_error("field \"" + key + "\" must be a number");
    return v.get<float>();
}

}  // namespace

float SynthRecipe::Layer::span() const {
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
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k == "wave") {
            l.wave = waveFromName(v.get<std::string>());
        } else if (k == "freq") {
            l.freq = num(v, k);
        } else if (k == "freqMin") {
            l.freqMin = num(v, k);
        } else if (k == "freqMax") {
            l.freqMax = num(v, k);
        } else if (k == "slide") {
            l.slide = num(v, k);
        } else if (k == "deltaSlide") {
            l.deltaSlide = num(v, k);
        } else if (k == "vibratoDepth") {
            l.vibratoDepth = num(v, k);
        } else if (k == "vibratoRate") {
            l.vibratoRate = num(v, k);
        } else if (k == "tremoloDepth") {
            l.tremoloDepth = num(v, k);
        } else if (k == "tremoloRate") {
            l.tremoloRate = num(v, k);
        } else if (k == "attack") {
            l.attack = num(v, k);
        } else if (k == "sustain") {
            l.sustain = num(v, k);
        } else if (k == "decay") {
            l.decay = num(v, k);
        } else if (k == "punch") {
            l.punch = num(v, k);
        } else if (k == "decayCurve") {
            l.decayCurve = num(v, k);
        } else if (k == "arp") {
            for (const auto& step : v) {
                if (!step.is_array() || step.size() != 2)
                    throw std::runtime_error("arp steps are [time, ratio] pairs");
                l.arp.emplace_back(step[0].get<float>(), step[1].get<float>());
            }
            std::sort(l.arp.begin(), l.arp.end());
        } else if (k == "duty") {
            l.duty = num(v, k);
        } else if (k == "dutySweep") {
            l.dutySweep = num(v, k);
        } else if (k == "repeat") {
            l.repeat = num(v, k);
        } else if (k == "noiseMix") {
            l.noiseMix = num(v, k);
        } else if (k == "lowpass") {
            l.lowpass = num(v, k);
        } else if (k == "lowpassSweep") {
            l.lowpassSweep = num(v, k);
        } else if (k == "resonance") {
            l.resonance = num(v, k);
        } else if (k == "highpass") {
            l.highpass = num(v, k);
        } else if (k == "highpassSweep") {
            l.highpassSweep = num(v, k);
        } else if (k == "vowel") {
            l.formants = vowel(v.get<std::string>());
        } else if (k == "formants") {
            l.formants.clear();
            for (const auto& f : v) {
                Formant fm;
                fm.freq = f.at(0).get<float>();
                if (f.size() > 1) fm.gain = f.at(1).get<float>();
                if (f.size() > 2) fm.q = f.at(2).get<float>();
                l.formants.push_back(fm);
            }
        } else if (k == "formantShift") {
            l.formantShift = num(v, k);
        } else if (k == "flangerMs") {
            l.flangerMs = num(v, k);
        } else if (k == "flangerSweep") {
            l.flangerSweep = num(v, k);
        } else if (k == "flangerMix") {
            l.flangerMix = num(v, k);
        } else if (k == "gain") {
            l.gain = num(v, k);
        } else if (k == "offset") {
            l.offset = num(v, k);
        } else if (k == "ratio") {
            l.ratio = num(v, k);
        } else if (k == "train") {
            l.trainCount = v.value("count", 1);
            l.trainInterval = v.value("interval", 0.1f);
            l.trainPitch = v.value("pitch", 1.0f);
            l.trainGain = v.value("gain", 1.0f);
            l.trainJitter = v.value("jitter", 0.0f);
        } else if (k == "seed") {
            l.seed = v.get<uint64_t>();
        } else if (k == "comment") {
        } else {
            throw std::runtime_error("unknown layer field \"" + k + "\"");
        }
    }
    if (l.attack < 0 || l.sustain < 0 || l.decay < 0)
        throw std::runtime_error("envelope times must not be negative");
    if (l.trainCount < 1) throw std::runtime_error("train count must be at least 1");
    return l;
}

SynthRecipe SynthRecipe::fromJson(const json& j) {
    if (!j.is_object()) throw std::runtime_error("a recipe must be an object");
    SynthRecipe r;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k == "layers") {
            for (const auto& l : v)
                r.layers.push_back(layerFromJson(l));
        } else if (k == "seed") {
            r.seed = v.get<uint64_t>();
        } else if (k == "gain") {
            r.gain = num(v, k);
        } else if (k == "normalize") {
            r.normalize = num(v, k);
        } else if (k == "fadeOut") {
            r.fadeOut = num(v, k);
        } else if (k == "loopCrossfade") {
            r.loopCrossfade = num(v, k);
        } else if (k == "echo") {
            r.echo.delay = v.value("delay", 0.0f);
            r.echo.feedback = v.value("feedback", 0.4f);
            r.echo.count = v.value("count", 3);
        } else if (k == "room") {
            r.room.mix = v.value("mix", 0.0f);
            r.room.size = v.value("size", 0.5f);
            r.room.damp = v.value("damp", 0.5f);
            r.room.tail = v.value("tail", 0.6f);
        } else if (k == "comment") {
        } else {
            throw std::runtime_error("unknown recipe field \"" + k + "\"");
        }
    }
    if (r.layers.empty()) throw std::runtime_error("a recipe needs at least one layer");
    return r;
}

SynthRecipe SynthRecipe::variant(float pitch, float stretch, uint64_t seedOffset) const {
    SynthRecipe r = *this;
    r.seed += seedOffset;
    for (auto& l : r.layers) {
        l.freq *= pitch;
        l.freqMin *= pitch;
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
        l.slide /= stretch;
        l.deltaSlide /= stretch * stretch;
        l.lowpassSweep /= stretch;
        l.highpassSweep /= stretch;
    }
    r.echo.delay *= stretch;
    r.loopCrossfade *= stretch;
    return r;
}

}  // namespace pb
