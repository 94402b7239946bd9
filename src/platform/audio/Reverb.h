#pragma once

#include <cstddef>
#include <vector>

namespace pb {

// A small mono room: parallel damped feedback combs into series all-passes.
// Explosions, fireworks and the music use it to sound like they happen in a
// street rather than inside the speaker.
class Reverb {
  public:
    // room 0..1 sets the decay, damp 0..1 darkens the tail.
    Reverb(float room, float damp);

    // Returns the wet signal for one input sample.
    float process(float in);

  private:
    struct Line {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0.0f;
    };
    std::vector<Line> combs_;
    std::vector<Line> allpasses_;
    float feedback_;
    float damp_;
};

}  // namespace pb
