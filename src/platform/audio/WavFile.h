#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pb {

// Writes 16-bit mono WAV files, so rendered sounds can be listened to and
// measured with ordinary tools.
class WavFile {
  public:
    static bool write(const std::filesystem::path& file, const std::vector<int16_t>& samples,
                      int sampleRate);
};

}  // namespace pb
