#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pb {

// Rendered sound: 16-bit mono samples. Sixteen bits halve the memory of the
// music (the largest clips) compared with floats and are what the device plays.
struct Clip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }

    static std::vector<int16_t> toPcm(const std::vector<float>& samples);
};

}  // namespace pb
