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
    static constexpr int kCombs = 8;
    static constexpr int kAllpasses = 4;
    // All delay lines live in one buffer; plain indices keep this hot loop
    // cheap even in unoptimised builds.
    std::vector<float> memory_;
    size_t start_[kCombs + kAllpasses];
    size_t length_[kCombs + kAllpasses];
    size_t pos_[kCombs + kAllpasses] = {};
    float store_[kCombs] = {};
    float feedback_;
    float damp_;
};

}  // namespace pb
