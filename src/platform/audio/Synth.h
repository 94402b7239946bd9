#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/SynthRecipe.h"

namespace pb {

// Our own effect synthesiser. Renders recipes to 44.1 kHz mono float samples;
// the same recipe and seed always give the same samples, so rendered clips can
// be cached on disk and compared in tests.
class Synth {
  public:
    static constexpr int kSampleRate = 44100;
    // No clip peaks above -1 dBFS.
    static constexpr float kPeakCeiling = 0.8912509f;

    // How one voice is played: the sequencer overrides frequency and note
    // length; effects play their layers as written.
    struct Note {
        float freq = 0.0f;      // Hz; 0 keeps the layer's own frequency
        float sustain = -1.0f;  // seconds; negative keeps the layer's own
        float gain = 1.0f;
    };

    // Number of samples render() returns, known without rendering.
    static size_t lengthSamples(const SynthRecipe& recipe);
    static size_t secondsToSamples(double seconds);

    static std::vector<float> render(const SynthRecipe& recipe);

    // Samples one layer (with its train) occupies when played as the note.
    static size_t layerSamples(const SynthRecipe::Layer& layer, const Note& note);
    // Adds one layer (with its train) into out from index `at`; writes nothing
    // past the end of out.
    static void addLayer(const SynthRecipe::Layer& layer, const Note& note, uint64_t seed,
                         std::vector<float>& out, size_t at);
};

}  // namespace pb
