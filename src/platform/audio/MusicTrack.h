#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/audio/SynthRecipe.h"

namespace pb {

// A looping piece of music as data: instruments made of synth layers, step
// patterns written as text, sections of patterns and an arrangement of
// sections. Parsing turns it into a flat list of note events, so its length is
// known at once and any stretch of the loop can be rendered on its own.
struct MusicTrack {
    struct Instrument {
        std::vector<SynthRecipe::Layer> layers;
        bool pitched = true;  // notes set the frequency; drums keep their layers' own
        float gate = 0.9f;    // fraction of the written length that is held
        float gain = 1.0f;
        float send = 0.2f;  // how much goes to the room
    };

    struct Event {
        size_t start = 0;  // sample within the loop
        int instrument = 0;
        float freq = 0.0f;     // Hz, 0 for unpitched hits
        float seconds = 0.0f;  // written length
        float velocity = 0.8f;
        uint64_t seed = 0;
    };

    std::string name;
    float bpm = 120.0f;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    float swing = 0.0f;  // delay of every odd step, as a fraction of a step
    float gain = 0.7f;
    uint64_t seed = 1;
    float roomMix = 0.2f;
    float roomSize = 0.5f;
    float roomDamp = 0.5f;

    std::vector<std::string> instrumentNames;
    std::vector<Instrument> instruments;
    std::vector<Event> events;  // sorted by start
    size_t loopSamples = 0;
    int loopSteps = 0;

    float stepSeconds() const { return 60.0f / bpm / static_cast<float>(stepsPerBeat); }
    double loopSeconds() const;

    // The longest loop a track may make.
    static constexpr double kMaxLoopSeconds = 600;

    // Throws std::runtime_error naming the track and the bad field, pattern
    // or step; numbers must be finite and within their fields' bounds.
    static MusicTrack fromJson(const std::string& name, const nlohmann::json& j);

    // Frequency of a written note ("C4", "F#3", "Bb2"); throws when it is not one.
    static float noteFrequency(const std::string& note);

  private:
    static MusicTrack parse(const std::string& name, const nlohmann::json& j);
};

}  // namespace pb
