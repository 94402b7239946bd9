// Not a check: writes catalogue sounds to WAV files for listening and for
// measuring with sox. Runs only when PB_AUDIO_EXPORT_DIR is set; PB_AUDIO_EXPORT
// may list names (comma separated), otherwise every sound is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "AudioTestSupport.h"
#include "platform/audio/Clip.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/WavFile.h"

namespace pb {

TEST(ExportSounds, WritesWavFilesWhenAsked) {
    const char* dir = std::getenv("PB_AUDIO_EXPORT_DIR");
    if (!dir) GTEST_SKIP() << "set PB_AUDIO_EXPORT_DIR to write WAV files";
    const char* only = std::getenv("PB_AUDIO_EXPORT");
    std::string list = only ? std::string(",") + only + "," : "";
    std::filesystem::create_directories(dir);
    const auto& cat = test::gameCatalogue();
    for (const auto& e : cat.entries()) {
        if (!list.empty() && list.find("," + e.name + ",") == std::string::npos) continue;
        const auto pcm = Clip::toPcm(ClipBank::renderEntry(cat, e));
        ASSERT_TRUE(WavFile::write(std::filesystem::path(dir) / (e.name + ".wav"), pcm, 44100));
    }
}

}  // namespace pb
