#pragma once

#include <filesystem>

#include "platform/audio/SoundCatalogue.h"

namespace pb::test {

// The sound assets of this source tree (tests read them where they are written).
inline std::filesystem::path soundsDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "assets" / "sounds";
}

inline const SoundCatalogue& gameCatalogue() {
    static const SoundCatalogue cat =
        SoundCatalogue::load(soundsDir() / "catalogue.json", soundsDir() / "music.json");
    return cat;
}

}  // namespace pb::test
