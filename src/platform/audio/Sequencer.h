#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/MusicTrack.h"

namespace pb {

// Renders music tracks as seamless loops. Every note is added modulo the loop
// length, so tails of the last bar sound at the start, and the room is run in
// from the end of the loop before the first sample: the last sample flows into
// the first as if the track had been playing forever.
class Sequencer {
  public:
    // Seconds of loop the room hears before the first rendered sample.
    static constexpr float kPrerollSeconds = 3.0f;

    static std::vector<float> render(const MusicTrack& track);
    // `count` samples of the endless loop starting at `start` (taken modulo the
    // loop length); equal to the same stretch of render().
    static std::vector<float> renderRange(const MusicTrack& track, size_t start, size_t count);
};

}  // namespace pb
