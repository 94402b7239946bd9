/*
 * Turns the JSON form of a looping piece into a flat list of timed note events. Names are resolved
 * in order of dependence: instruments first, then the patterns that play them, then the sections
 * that list patterns, and last the arrangement that strings sections together. Notes are first
 * laid out in seconds and steps, because a hold can still lengthen a note already added; only then
 * do they become sample positions wrapped into the loop and sorted. Bad input throws, and the
 * message gathers the instrument, pattern or section and the track on its way out.
 */
#include "platform/audio/MusicTrack.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/audio/JsonNumbers.h"
#include "platform/audio/Synth.h"
#include "platform/audio/SynthRandom.h"

namespace pb {
namespace {

using json = nlohmann::json;

struct Pattern {
    int instrument = 0;
    std::vector<std::string> steps;
    float gain = 1.0f;
    // Semitones, added to the transpose of the section entry that uses the pattern.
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
    // X and o set their velocity after the suffix was read and so override it: "o!" still plays at
    // 0.45, while "x!" plays at 1.0.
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

// Bar marks only help the eye and take no time: "x . | x ." is four steps. A mark must stand
// between spaces, or it stays part of its token.
std::vector<std::string> splitSteps(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string tok;
    while (ss >> tok)
        if (tok != "|") out.push_back(tok);
    return out;
}

}  // namespace

// Takes a capital letter, an optional '#' or 'b', and an octave. "Bb2" starts at 11 for B, drops
// to 10, and becomes 12 * 3 + 10 = 46, about 116.5 Hz.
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
        // stoi stops quietly at the first character it can't use, so "C4x" would pass as C4
        // without this check. The throw lands in the catch just below, as does a number too large
        // for an int.
        if (used != note.size() - i) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
        throw std::runtime_error("not a note: \"" + note + "\"");
    }
    // Octaves -1 to 10 hold every note a piano or a synthesiser can play.
    if (octave < -1 || octave > 10) throw std::runtime_error("no such octave: \"" + note + "\"");
    // C4 is 60 and A4 is 69, the 440 Hz reference. An accidental may cross the octave: Cb4 gives
    // 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::exp2((static_cast<float>(midi) - 69.0f) / 12.0f);
}

double MusicTrack::loopSeconds() const {
    return static_cast<double>(loopSamples) / Synth::kSampleRate;
}

MusicTrack MusicTrack::fromJson(const std::string& name, const json& j) {
    try {
        // The JSON library's own exceptions derive from std::exception too, so they also leave as
        // a runtime_error that starts with the track's name.
        return parse(name, j);
    } catch (const std::exception& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
}

MusicTrack MusicTrack::parse(const std::string& name, const json& j) {
    using jsonnum::number;
    using jsonnum::whole;
    if (!j.is_object()) throw std::runtime_error("a track must be an object");
    MusicTrack t;
    t.name = name;
    t.bpm = number(j, "bpm", 120.0f, 1, 1000);
    t.beatsPerBar = whole(j, "beatsPerBar", 4, 1, 64);
    t.stepsPerBeat = whole(j, "stepsPerBeat", 4, 1, 64);
    t.swing = number(j, "swing", 0.0f, 0, 1);
    t.gain = number(j, "gain", 0.7f, 0, 10);
    t.seed = jsonnum::seed(j, "seed", 1);
    // Without a room the members keep their defaults, which are the same values as the ones passed
    // here.
    if (j.contains("room")) {
        t.roomMix = number(j["room"], "mix", 0.2f, 0, 1);
        t.roomSize = number(j["room"], "size", 0.5f, 0, 1);
        t.roomDamp = number(j["room"], "damp", 0.5f, 0, 1);
    }

    // The check has to come before the lookup: operator[] on a const JSON object is undefined for
    // a missing key. The result is a reference into j, not a copy.
    auto object = [&](const char* key) -> const json& {
        if (!j.contains(key) || !j[key].is_object())
            throw std::runtime_error(std::string("needs an object \"") + key + "\"");
        return j[key];
    };
    std::map<std::string, int> instrumentIndex;
    for (const auto& [iname, ij] : object("instruments").items()) {
        Instrument ins;
        try {
            if (!ij.is_object()) throw std::runtime_error("must be an object");
            ins.pitched = jsonnum::flag(ij, "pitched", true);
            ins.gate = number(ij, "gate", 0.9f, 0, 16);
            ins.gain = number(ij, "gain", 1.0f, 0, 10);
            ins.send = number(ij, "send", 0.2f, 0, 1);
            if (!ij.contains("layers") || !ij["layers"].is_array())
                throw std::runtime_error("needs a list \"layers\"");
            for (const auto& l : ij["layers"])
                ins.layers.push_back(SynthRecipe::layerFromJson(l));
        } catch (const std::exception& e) {
            throw std::runtime_error("instrument " + iname + ": " + e.what());
        }
        // The index is taken before the push, so it is the place this instrument is about to get.
        // Patterns and events refer to instruments by this number, so instruments and
        // instrumentNames must grow together.
        instrumentIndex[iname] = static_cast<int>(t.instruments.size());
        t.instrumentNames.push_back(iname);
        t.instruments.push_back(std::move(ins));
    }

    std::map<std::string, Pattern> patterns;
    for (const auto& [pname, pj] : object("patterns").items()) {
        Pattern p;
        try {
            if (!pj.is_object() || !pj.contains("instrument") || !pj.contains("steps"))
                throw std::runtime_error("needs an instrument and steps");
            const std::string ins = jsonnum::string(pj["instrument"], "instrument");
            if (!instrumentIndex.count(ins))
                throw std::runtime_error("plays unknown instrument " + ins);
            p.instrument = instrumentIndex[ins];
            p.steps = splitSteps(jsonnum::string(pj["steps"], "steps"));
            // The layout below takes step numbers modulo the pattern's length, which must not be
            // zero.
            if (p.steps.empty()) throw std::runtime_error("is empty");
            p.gain = number(pj, "gain", 1.0f, 0, 10);
            p.transpose = whole(pj, "transpose", 0, -48, 48);
            p.chance = number(pj, "chance", 1.0f, 0, 1);
            p.jitter = number(pj, "jitter", 0.0f, 0, 64);
            p.pitchJitter = number(pj, "pitchJitter", 0.0f, 0, 48);
        } catch (const std::exception& e) {
            throw std::runtime_error("pattern " + pname + ": " + e.what());
        }
        // Validate every token now, so a typo fails at load and names its place.
        for (size_t s = 0; s < p.steps.size(); ++s) {
            const auto& tok = p.steps[s];
            if (tok == "." || tok == "-") continue;
            Hit h;
            try {
                // Only a throw matters here; the hit is parsed again during layout, with the
                // instrument's real pitched flag.
                parseHit(tok, true, h);
            } catch (const std::exception& e) {
                // Steps are counted from 1, without the bar marks, which splitSteps() has already
                // dropped.
                throw std::runtime_error("pattern " + pname + " step " + std::to_string(s + 1) +
                                         ": " + e.what());
            }
        }
        patterns[pname] = std::move(p);
    }

    std::map<std::string, std::vector<Ref>> sections;
    for (const auto& [sname, sj] : object("sections").items()) {
        std::vector<Ref> refs;
        try {
            if (!sj.is_array()) throw std::runtime_error("must be a list");
            for (const auto& r : sj) {
                Ref ref;
                if (r.is_string()) {
                    // A bare name keeps the defaults of Ref: no transpose and a gain of 1.
                    ref.pattern = r.get<std::string>();
                } else {
                    if (!r.is_object() || !r.contains("pattern"))
                        throw std::runtime_error("names a pattern, or an object with one");
                    ref.pattern = jsonnum::string(r["pattern"], "pattern");
                    ref.transpose = whole(r, "transpose", 0, -48, 48);
                    ref.gain = number(r, "gain", 1.0f, 0, 10);
                }
                // The layout looks patterns up with operator[], which would quietly insert an
                // empty pattern for an unknown name.
                if (!patterns.count(ref.pattern))
                    throw std::runtime_error("uses unknown pattern " + ref.pattern);
                refs.push_back(ref);
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("section " + sname + ": " + e.what());
        }
        sections[sname] = std::move(refs);
    }

    // Lay the arrangement out step by step.
    struct Pending {
        // Seconds from the start of the loop; jitter can push it below 0 or past the end.
        double time;
        int instrument;
        float freq;
        // Written length, which grows by one for each hold that follows.
        int steps;
        float velocity;
    };
    std::vector<Pending> pending;
    const double stepSec = t.stepSeconds();
    int stepBase = 0;
    // Counts pattern uses over the whole arrangement, so a section that comes back gets new random
    // numbers. Adding or removing an entry changes the seeds of all later uses.
    uint64_t salt = 0;
    if (!j.contains("arrangement") || !j["arrangement"].is_array())
        throw std::runtime_error("needs a list \"arrangement\"");
    // At 120 bpm with 4 steps to the beat a step lasts 0.125 s, so the limit is 4800 steps.
    const double maxSteps = kMaxLoopSeconds / stepSec;
    for (const auto& sec : j["arrangement"]) {
        const std::string sname = jsonnum::string(sec, "arrangement");
        if (!sections.count(sname))
            throw std::runtime_error("arrangement uses unknown section " + sname);
        const auto& refs = sections[sname];
        // A section lasts as long as its longest pattern, and shorter ones start over to fill it.
        // Beside 16 steps, a pattern of 12 plays once and then its first 4 steps again.
        int length = 0;
        for (const auto& r : refs)
            length = std::max(length, static_cast<int>(patterns[r.pattern].steps.size()));
        for (const auto& r : refs) {
            const Pattern& p = patterns[r.pattern];
            const bool pitched = t.instruments[p.instrument].pitched;
            const int plen = static_cast<int>(p.steps.size());
            SynthRandom rng(SynthRandom::mix(t.seed, ++salt));
            // The notes from openFrom up to openTo belong to the latest hit, and a '-' lengthens
            // them all, so "C4+E4 - -" holds both notes for 3 steps. Indexes are used because
            // push_back may move the elements. The range starts empty for each pattern use, so a
            // hold can't reach back into another section.
            size_t openFrom = pending.size(), openTo = pending.size();
            for (int s = 0; s < length; ++s) {
                const std::string& tok = p.steps[s % plen];
                if (tok == "-") {
                    for (size_t k = openFrom; k < openTo; ++k)
                        ++pending[k].steps;
                    continue;
                }
                // Closes the range before the rest and chance tests, so a hold after a rest or a
                // hit that was left out lengthens nothing.
                openFrom = openTo = pending.size();
                if (tok == ".") continue;
                Hit hit;
                parseHit(tok, pitched, hit);
                // All three numbers are drawn before the chance test, so a hit uses up the same
                // draws whether it sounds or not, and changing the chance doesn't shift the timing
                // and detune of later hits.
                const float roll = rng.unit();
                const float timing = rng.bipolar();
                const float detune = rng.bipolar();
                if (roll >= p.chance) continue;
                const int step = stepBase + s;
                double time = step * stepSec;
                // Odd and even are counted from the start of the loop, not of the section. With
                // steps of 0.125 s and a swing of 0.5, step 3 moves from 0.375 s to 0.4375 s.
                if (step % 2 == 1) time += t.swing * stepSec;
                // Jitter is the full width of the spread, hence the half: a jitter of 0.2 and a
                // timing of 1 give a delay of 0.1 step.
                time += timing * p.jitter * 0.5 * stepSec;
                const float semis = static_cast<float>(p.transpose + r.transpose);
                // Transposes and detune add up in semitones before they become a factor: 12
                // doubles the frequency. Hits with frequency 0 stay at 0 and are not shifted.
                const float shift = std::exp2((semis + detune * p.pitchJitter) / 12.0f);
                for (float f : hit.freqs)
                    pending.push_back({time, p.instrument, f > 0 ? f * shift : 0.0f, 1,
                                       hit.velocity * p.gain * r.gain});
                openTo = pending.size();
            }
        }
        stepBase += length;
        if (stepBase > maxSteps)
            throw std::runtime_error("the loop is longer than " + jsonnum::text(kMaxLoopSeconds) +
                                     " seconds");
    }
    t.loopSteps = stepBase;
    t.loopSamples = Synth::secondsToSamples(stepBase * stepSec);
    // Reached with no sections or only empty ones. It also keeps the modulo by L below from
    // dividing by zero.
    if (t.loopSamples == 0) throw std::runtime_error("the arrangement is empty");

    const auto L = static_cast<long long>(t.loopSamples);
    uint64_t index = 0;
    for (const auto& p : pending) {
        Event e;
        // Swing and jitter can carry a hit over either end. In a loop of 1000 samples, 1010 wraps
        // to 10, and -10 stays -10 after the remainder and becomes 990.
        long long s = std::llround(p.time * Synth::kSampleRate) % L;
        if (s < 0) s += L;  // a hit pulled early before the first beat sounds at the loop's end
        e.start = static_cast<size_t>(s);
        e.instrument = p.instrument;
        e.freq = p.freq;
        e.seconds = static_cast<float>(p.steps * stepSec);
        e.velocity = p.velocity;
        // Numbered in layout order, before the sort, so the notes of one chord get different
        // numbers too.
        e.seed = SynthRandom::mix(t.seed, ++index);
        t.events.push_back(e);
    }
    // Stable, so notes that start on the same sample keep their layout order.
    std::stable_sort(t.events.begin(), t.events.end(),
                     [](const Event& a, const Event& b) { return a.start < b.start; });
    return t;
}

}  // namespace pb
