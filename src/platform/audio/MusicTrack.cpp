#include "platform/audio/MusicTrack.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/audio/Synth.h"
#include "platform/audio/SynthRandom.h"

namespace pb {
namespace {

using json = nlohmann::json;

struct Pattern {
    int instrument = 0;
    std::vector<std::string> steps;
    float gain = 1.0f;
    int transpose = 0;
    float chance = 1.0f;       // probability that a written hit sounds
    float jitter = 0.0f;       // random timing spread in steps
    float pitchJitter = 0.0f;  // random detune in semitones
};

struct Ref {
    std::string pattern;
    int transpose = 0;
    float gain = 1.0f;
};

// One step of a pattern: the notes it starts (empty for a rest or a hold).
struct Hit {
    std::vector<float> freqs;  // 0 = the instrument's own pitch
    float velocity = 0.8f;
};

bool parseHit(const std::string& tok, bool pitched, Hit& hit) {
    std::string body = tok;
    hit.velocity = 0.8f;
    if (!body.empty() && body.back() == '!') {
        hit.velocity = 1.0f;
        body.pop_back();
    } else if (!body.empty() && body.back() == '?') {
        hit.velocity = 0.5f;
        body.pop_back();
    }
    if (body == "x") {
        hit.freqs = {0.0f};
        return true;
    }
    if (body == "X") {
        hit.freqs = {0.0f};
        hit.velocity = 1.0f;
        return true;
    }
    if (body == "o") {
        hit.freqs = {0.0f};
        hit.velocity = 0.45f;
        return true;
    }
    hit.freqs.clear();
    std::stringstream ss(body);
    std::string part;
    while (std::getline(ss, part, '+')) {
        const float f = MusicTrack::noteFrequency(part);
        hit.freqs.push_back(pitched ? f : 0.0f);
    }
    return !hit.freqs.empty();
}

std::vector<std::string> splitSteps(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string tok;
    while (ss >> tok)
        if (tok != "|") out.push_back(tok);
    return out;
}

}  // namespace

float MusicTrack::noteFrequency(const std::string& note) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        throw std::runtime_error("not a note: \"" + note + "\"");
    int semitone = kSemitone[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= note.size()) throw std::runtime_error("note without octave: \"" + note + "\"");
    int octave = 0;
    try {
        size_t used = 0;
        octave = std::stoi(note.substr(i), &used);
        if (used != note.size() - i) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
        throw std::runtime_error("not a note: \"" + note + "\"");
    }
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::exp2((static_cast<float>(midi) - 69.0f) / 12.0f);
}

double MusicTrack::loopSeconds() const {
    return static_cast<double>(loopSamples) / Synth::kSampleRate;
}

MusicTrack MusicTrack::fromJson(const std::string& name, const json& j) {
    MusicTrack t;
    t.name = name;
    t.bpm = j.value("bpm", 120.0f);
    t.beatsPerBar = j.value("beatsPerBar", 4);
    t.stepsPerBeat = j.value("stepsPerBeat", 4);
    t.swing = j.value("swing", 0.0f);
    t.gain = j.value("gain", 0.7f);
    t.seed = j.value("seed", uint64_t{1});
    if (j.contains("room")) {
        t.roomMix = j["room"].value("mix", 0.2f);
        t.roomSize = j["room"].value("size", 0.5f);
        t.roomDamp = j["room"].value("damp", 0.5f);
    }
    if (t.bpm <= 0 || t.stepsPerBeat <= 0 || t.beatsPerBar <= 0)
        throw std::runtime_error(name + ": tempo and bar must be positive");

    std::map<std::string, int> instrumentIndex;
    for (const auto& [iname, ij] : j.at("instruments").items()) {
        Instrument ins;
        ins.pitched = ij.value("pitched", true);
        ins.gate = ij.value("gate", 0.9f);
        ins.gain = ij.value("gain", 1.0f);
        ins.send = ij.value("send", 0.2f);
        try {
            for (const auto& l : ij.at("layers"))
                ins.layers.push_back(SynthRecipe::layerFromJson(l));
        } catch (const std::exception& e) {
            throw std::runtime_error(name + ": instrument " + iname + ": " + e.what());
        }
        instrumentIndex[iname] = static_cast<int>(t.instruments.size());
        t.instrumentNames.push_back(iname);
        t.instruments.push_back(std::move(ins));
    }

    std::map<std::string, Pattern> patterns;
    for (const auto& [pname, pj] : j.at("patterns").items()) {
        Pattern p;
        const std::string ins = pj.at("instrument").get<std::string>();
        if (!instrumentIndex.count(ins))
            throw std::runtime_error(name + ": pattern " + pname + " plays unknown instrument " +
                                     ins);
        p.instrument = instrumentIndex[ins];
        p.steps = splitSteps(pj.at("steps").get<std::string>());
        if (p.steps.empty()) throw std::runtime_error(name + ": pattern " + pname + " is empty");
        p.gain = pj.value("gain", 1.0f);
        p.transpose = pj.value("transpose", 0);
        p.chance = pj.value("chance", 1.0f);
        p.jitter = pj.value("jitter", 0.0f);
        p.pitchJitter = pj.value("pitchJitter", 0.0f);
        // Validate every token now, so a typo fails at load and names its place.
        for (size_t s = 0; s < p.steps.size(); ++s) {
            const auto& tok = p.steps[s];
            if (tok == "." || tok == "-") continue;
            Hit h;
            try {
                parseHit(tok, true, h);
            } catch (const std::exception& e) {
                throw std::runtime_error(name + ": pattern " + pname + " step " +
                                         std::to_string(s + 1) + ": " + e.what());
            }
        }
        patterns[pname] = std::move(p);
    }

    std::map<std::string, std::vector<Ref>> sections;
    for (const auto& [sname, sj] : j.at("sections").items()) {
        std::vector<Ref> refs;
        for (const auto& r : sj) {
            Ref ref;
            if (r.is_string()) {
                ref.pattern = r.get<std::string>();
            } else {
                ref.pattern = r.at("pattern").get<std::string>();
                ref.transpose = r.value("transpose", 0);
                ref.gain = r.value("gain", 1.0f);
            }
            if (!patterns.count(ref.pattern))
                throw std::runtime_error(name + ": section " + sname + " uses unknown pattern " +
                                         ref.pattern);
            refs.push_back(ref);
        }
        sections[sname] = std::move(refs);
    }

    // Lay the arrangement out step by step.
    struct Pending {
        double time;
        int instrument;
        float freq;
        int steps;
        float velocity;
    };
    std::vector<Pending> pending;
    const double stepSec = t.stepSeconds();
    int stepBase = 0;
    uint64_t salt = 0;
    for (const auto& sec : j.at("arrangement")) {
        const std::string sname = sec.get<std::string>();
        if (!sections.count(sname))
            throw std::runtime_error(name + ": arrangement uses unknown section " + sname);
        const auto& refs = sections[sname];
        int length = 0;
        for (const auto& r : refs)
            length = std::max(length, static_cast<int>(patterns[r.pattern].steps.size()));
        for (const auto& r : refs) {
            const Pattern& p = patterns[r.pattern];
            const bool pitched = t.instruments[p.instrument].pitched;
            const int plen = static_cast<int>(p.steps.size());
            SynthRandom rng(SynthRandom::mix(t.seed, ++salt));
            size_t openFrom = pending.size(), openTo = pending.size();
            for (int s = 0; s < length; ++s) {
                const std::string& tok = p.steps[s % plen];
                if (tok == "-") {
                    for (size_t k = openFrom; k < openTo; ++k)
                        ++pending[k].steps;
                    continue;
                }
                openFrom = openTo = pending.size();
                if (tok == ".") continue;
                Hit hit;
                parseHit(tok, pitched, hit);
                const float roll = rng.unit();
                const float timing = rng.bipolar();
                const float detune = rng.bipolar();
                if (roll >= p.chance) continue;
                const int step = stepBase + s;
                double time = step * stepSec;
                if (step % 2 == 1) time += t.swing * stepSec;
                time += timing * p.jitter * 0.5 * stepSec;
                const float semis = static_cast<float>(p.transpose + r.transpose);
                const float shift = std::exp2((semis + detune * p.pitchJitter) / 12.0f);
                for (float f : hit.freqs)
                    pending.push_back({time, p.instrument, f > 0 ? f * shift : 0.0f, 1,
                                       hit.velocity * p.gain * r.gain});
                openTo = pending.size();
            }
        }
        stepBase += length;
    }
    t.loopSteps = stepBase;
    t.loopSamples = Synth::secondsToSamples(stepBase * stepSec);
    if (t.loopSamples == 0) throw std::runtime_error(name + ": the arrangement is empty");

    const auto L = static_cast<long long>(t.loopSamples);
    uint64_t index = 0;
    for (const auto& p : pending) {
        Event e;
        long long s = std::llround(p.time * Synth::kSampleRate) % L;
        if (s < 0) s += L;  // a hit pulled early before the first beat sounds at the loop's end
        e.start = static_cast<size_t>(s);
        e.instrument = p.instrument;
        e.freq = p.freq;
        e.seconds = static_cast<float>(p.steps * stepSec);
        e.velocity = p.velocity;
        e.seed = SynthRandom::mix(t.seed, ++index);
        t.events.push_back(e);
    }
    std::stable_sort(t.events.begin(), t.events.end(),
                     [](const Event& a, const Event& b) { return a.start < b.start; });
    return t;
}

}  // namespace pb
