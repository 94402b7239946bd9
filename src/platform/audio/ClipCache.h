#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pb {

// Rendered clips on disk, one file per clip, named by the clip and the hash of
// its recipe: a changed recipe simply misses. A file that is short, foreign or
// fails its checksum reads as missing, so it is rendered and written again.
class ClipCache {
  public:
    // An empty path, or a folder that cannot be created or written, gives a
    // cache that never hits and never writes (logged once).
    explicit ClipCache(std::filesystem::path dir);

    bool enabled() const { return enabled_; }
    const std::filesystem::path& dir() const { return dir_; }

    std::optional<std::vector<int16_t>> read(const std::string& name, uint64_t hash,
                                             size_t expectedSamples) const;
    // Also removes the files of older versions of the same clip.
    void write(const std::string& name, uint64_t hash, const std::vector<int16_t>& samples) const;

    std::filesystem::path pathFor(const std::string& name, uint64_t hash) const;

  private:
    std::filesystem::path dir_;
    bool enabled_ = false;
};

}  // namespace pb
