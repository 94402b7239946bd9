/*
 * Mixes a track's notes into a dry and a reverb-send buffer, runs the send through one room, then
 * centres, scales and softly limits the sum. render() asks for the window that covers one whole
 * loop. The buffers begin a pre-roll ahead of the requested samples, so the reverb and the
 * centring filter have run in by then, and the pre-roll is left out of the result.
 */
#include "platform/audio/Sequencer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Reverb.h"
#include "platform/audio/Synth.h"
#include "platform/audio/SynthRandom.h"

namespace pb {

std::vector<float> Sequencer::render(const MusicTrack& track) {
    return renderRange(track, 0, track.loopSamples);
}

std::vector<float> Sequencer::renderRange(const MusicTrack& track, size_t start, size_t count) {
    const size_t L = track.loopSamples;
    if (L == 0 || count == 0) return std::vector<float>(count, 0.0f);
    const size_t pre = Synth::secondsToSamples(kPrerollSeconds);
    const size_t W = pre + count;
    // Window start within the loop, taken modulo L (the pre-roll reaches back).
    const size_t ws = (start % L + L - pre % L) % L;

    std::vector<float> dry(W, 0.0f), send(W, 0.0f);
    std::vector<float> voice;
    for (const auto& e : track.events) {
        const auto& ins = track.instruments[e.instrument];
        // With L = 100, ws = 80 and a note at 5, the note begins at (5 + 100 - 80) % 100 = 25;
        // adding L first keeps the unsigned difference from wrapping.
        const size_t ew = (e.start + L - ws) % L;  // event start in window coordinates
        for (size_t li = 0; li < ins.layers.size(); ++li) {
            const auto& layer = ins.layers[li];
            Synth::Note note;
            note.freq = ins.pitched ? e.freq : 0.0f;
            if (ins.pitched) note.sustain = std::max(0.0f, e.seconds * ins.gate - layer.attack);
            note.gain = e.velocity * ins.gain;
            const size_t n = Synth::layerSamples(layer, note);
            // Skip notes that cannot reach the window even after wrapping.
            const bool reaches = ew < W || ew + n > L || n >= L || W >= L;
            if (!reaches) continue;
            voice.assign(n, 0.0f);
            Synth::addLayer(layer, note, SynthRandom::mix(e.seed, li), voice, 0);
            size_t w = ew;
            for (size_t i = 0; i < n; ++i) {
                const float s = voice[i];
                // A window longer than the loop hears the same sample again every L samples, so it
                // is added at each of those places.
                for (size_t k = w; k < W; k += L) {
                    dry[k] += s;
                    send[k] += s * ins.send;
                }
                if (++w == L) w = 0;
            }
        }
    }

    Reverb room(track.roomSize, track.roomDamp);
    float x1 = 0.0f, y1 = 0.0f;
    std::vector<float> out(count);
    for (size_t i = 0; i < W; ++i) {
        float s = dry[i] + room.process(send[i]) * track.roomMix;
        if (!std::isfinite(s)) s = 0.0f;
        const float y = s - x1 + 0.9985f * y1;  // keeps the mix centred
        x1 = s;
        y1 = y;
        // Skipped only after room and filter have run, because both carry state into the kept
        // samples.
        if (i < pre) continue;
        float g = y * track.gain;
        const float a = std::fabs(g);
        if (a > 0.9f) g = std::copysign(0.9f + 0.1f * std::tanh((a - 0.9f) / 0.1f), g);
        out[i - pre] = g;
    }
    return out;
}

}  // namespace pb
