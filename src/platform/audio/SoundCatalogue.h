#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MusicTrack.h"
#include "platform/audio/SynthRecipe.h"

namespace pb {

// Every named sound of the game: its recipe (or the music track it plays), its
// volume, whether it loops and whether it is music. Read from
// assets/sounds/catalogue.json and assets/sounds/music.json.
class SoundCatalogue {
  public:
    struct Entry {
        std::string name;
        float volume = 1.0f;
        bool loop = false;
        bool isMusic = false;
        std::optional<SynthRecipe> recipe;  // effects
        std::string track;                  // music: the track in music.json
        uint64_t hash = 0;                  // of everything that shapes the samples
        size_t lengthSamples = 0;           // known without rendering

        double seconds() const;
    };

    SoundCatalogue() = default;

    // Throws std::runtime_error with the file and entry at fault.
    static SoundCatalogue load(const std::filesystem::path& catalogueFile,
                               const std::filesystem::path& musicFile);
    static SoundCatalogue fromJson(const nlohmann::json& catalogue, const nlohmann::json& music);

    const std::vector<Entry>& entries() const { return entries_; }
    // The first entry with exactly this name, or null.
    const Entry* find(std::string_view name) const;
    const MusicTrack* track(const std::string& name) const;

  private:
    std::vector<Entry> entries_;
    std::map<std::string, MusicTrack> tracks_;
};

}  // namespace pb
