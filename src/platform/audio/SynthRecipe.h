#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace pb {

// How to synthesise one sound effect: one or more voices (layers) mixed with
// offsets and gains, then an optional echo and room. Units are physical
// (Hz, seconds, octaves per second, semitones) so recipes can be written and
// tuned by hand in assets/sounds/catalogue.json.
struct SynthRecipe {
    enum class Wave { Square, Saw, Sine, Triangle, Noise };

    struct Formant {
        float freq = 800.0f;  // Hz
        float gain = 1.0f;
        float q = 8.0f;
    };

    // One voice, after the classic chip-tune effect generators.
    struct Layer {
        Wave wave = Wave::Square;
        float freq = 440.0f;        // start frequency, Hz
        float freqMin = 20.0f;      // the slide stops here, Hz
        float freqMax = 16000.0f;   // and here
        float slide = 0.0f;         // octaves per second
        float deltaSlide = 0.0f;    // octaves per second per second
        float vibratoDepth = 0.0f;  // semitones
        float vibratoRate = 0.0f;   // Hz
        float tremoloDepth = 0.0f;  // 0..1 of the amplitude
        float tremoloRate = 0.0f;   // Hz
        float attack = 0.005f;      // seconds
        float sustain = 0.1f;       // seconds
        float decay = 0.2f;         // seconds
        float punch = 0.0f;         // extra loudness at the start of the sustain, fades over it
        float decayCurve = 1.0f;    // 1 linear, larger falls faster at first
        std::vector<std::pair<float, float>> arp;  // (time s, frequency ratio) steps
        float duty = 0.5f;                         // square duty
        float dutySweep = 0.0f;                    // per second
        float repeat = 0.0f;            // seconds; restarts pitch, arpeggio and duty (0 = never)
        float noiseMix = 0.0f;          // breath: white noise mixed into the oscillator, 0..1
        float lowpass = 0.0f;           // cutoff Hz, 0 = off
        float lowpassSweep = 0.0f;      // octaves per second
        float resonance = 0.0f;         // 0..1
        float highpass = 0.0f;          // cutoff Hz, 0 = off
        float highpassSweep = 0.0f;     // octaves per second
        std::vector<Formant> formants;  // band-pass bank for vowel-like voices
        float formantShift = 1.0f;      // scales every formant (child vs grown-up)
        float flangerMs = 0.0f;         // delay of the flanger copy, 0 = off
        float flangerSweep = 0.0f;      // ms per second
        float flangerMix = 0.5f;
        float gain = 1.0f;
        float offset = 0.0f;  // seconds from the start of the sound
        float ratio = 1.0f;   // for instruments: frequency ratio to the played note
        // A train repeats the whole voice: laughs ("ha-ha-ha"), bursts, crackles.
        int trainCount = 1;
        float trainInterval = 0.1f;  // seconds between copies
        float trainPitch = 1.0f;     // frequency ratio from one copy to the next
        float trainGain = 1.0f;      // gain ratio from one copy to the next
        float trainJitter = 0.0f;    // random timing spread, fraction of the interval
        uint64_t seed = 0;           // added to the recipe's seed for this voice

        float duration() const { return attack + sustain + decay; }
        // End of the last copy of the train, counted from the layer's offset.
        float span() const;
    };

    struct Echo {
        float delay = 0.0f;  // seconds, 0 = off
        float feedback = 0.4f;
        int count = 3;
    };

    struct Room {
        float mix = 0.0f;  // wet level, 0 = off
        float size = 0.5f;
        float damp = 0.5f;
        float tail = 0.6f;  // seconds the sound is extended to let the room ring out
    };

    // The longest a sound, and any time in it, may be.
    static constexpr float kMaxSeconds = 60.0f;

    std::vector<Layer> layers;
    uint64_t seed = 1;
    float gain = 1.0f;
    // Peak to scale to (0 keeps the raw level). A gain above 1 then drives
    // the sound into a soft ceiling, and the result is brought back to at
    // most -1 dBFS.
    float normalize = 0.89f;
    Echo echo;
    Room room;
    float fadeOut = 0.01f;  // seconds of fade at the very end, so no clip ends on a click
    // For looping effects (an engine): the last stretch of this many seconds is
    // cross-faded into the start, so the loop has no seam. The sound gets that
    // much shorter.
    float loopCrossfade = 0.0f;

    // Length of the rendered sound, known without rendering it.
    float seconds() const;

    // Parses a recipe; unknown fields are errors so typos do not go silently
    // unnoticed, and every number must be finite and within its field's
    // bounds. Throws std::runtime_error with the offending field.
    static SynthRecipe fromJson(const nlohmann::json& j);
    static Layer layerFromJson(const nlohmann::json& j);

    // A variant of the same sound: frequencies scaled by pitch, times by stretch,
    // and another seed for the noise.
    SynthRecipe variant(float pitch, float stretch, uint64_t seedOffset) const;
};

}  // namespace pb
