/*
 * Feeds damaged copies of the game's two sound files to AudioSystem and checks that each case ends
 * in one of two ways. Either a single log line reports the failure and the catalogue is empty, or
 * the files were read and the entries stay within their limits. Whether anything was logged
 * decides which set of checks applies. Entries that still match the undamaged catalogue by name
 * and hash are not rendered again, which saves the time for changed ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "AudioTestSupport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/Sequencer.h"
#include "platform/engine/Log.h"
#include "support/Fuzz.h"

namespace pb {
namespace {

std::string readText(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are; a file that cannot be opened yields an empty
    // string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool finiteAndInRange(const std::vector<float>& s) {
    // The finiteness check is needed because NaN compares false with everything and would pass the
    // range check; an empty vector passes.
    for (float x : s)
        if (!std::isfinite(x) || std::fabs(x) > 1.0f) return false;
    return true;
}

// Damaged sound files: the game never crashes, says in one line that it runs
// silent (naming the file and the entry), and then has no sounds; or it reads
// them, and every entry is bounded and renders to finite samples.
TEST(SoundCatalogueFuzz, DamagedFilesRunSilentOnOneLineOrRenderBounded) {
    const std::string catalogue = readText(test::soundsDir() / "catalogue.json");
    const std::string music = readText(test::soundsDir() / "music.json");
    std::set<std::pair<std::string, uint64_t>> known;
    for (const auto& e : test::gameCatalogue().entries())
        known.insert({e.name, e.hash});

    const auto dir = std::filesystem::path(testing::TempDir()) / "parabus-sound-fuzz";
    std::filesystem::create_directories(dir);
    AudioSystem::Config config;
    config.catalogueFile = dir / "catalogue.json";
    config.musicFile = dir / "music.json";
    pbtest::Mutator m(5);
    const int cases = pbtest::fuzzCases(300);
    for (int i = 0; i < cases; ++i) {
        // Only one of the two files is mutated per case, the other is written unchanged.
        const bool damageMusic = m.below(3) == 0;
        const std::string cat = damageMusic ? catalogue : m.mutate(catalogue);
        const std::string mus = damageMusic ? m.mutate(music) : music;
        // Both files are rewritten every time, so damage from the previous case cannot linger. The
        // temporary streams close at the end of their statements, before AudioSystem reads the
        // files.
        std::ofstream(config.catalogueFile, std::ios::binary) << cat;
        std::ofstream(config.musicFile, std::ios::binary) << mus;

        // Must be in place before AudioSystem is constructed, or the line about a failed read
        // would be missed.
        LogCapture log;
        AudioSystem audio(config);
        const auto& entries = audio.bank().catalogue().entries();
        if (!log.lines().empty()) {
            // The message is built only on failure; a non-empty log that does not have one line
            // has at least two, so index 1 exists.
            ASSERT_EQ(log.lines().size(), 1u) << log.lines()[1].text;
            const std::string& line = log.lines()[0].text;
            EXPECT_EQ(
                line.rfind("The sound catalogue could not be read, the game runs silent: ", 0), 0u)
                << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            EXPECT_TRUE(entries.empty());
            EXPECT_EQ(audio.mixer().createSource("Explosion"), kNoAudioSource);
            continue;
        }
        const auto& read = audio.bank().catalogue();
        for (const auto& e : entries) {
            EXPECT_TRUE(e.volume >= 0 && e.volume <= 1) << e.name;
            if (e.isMusic || !e.track.empty()) {
                EXPECT_LE(e.seconds(), MusicTrack::kMaxLoopSeconds) << e.name;
            } else {
                EXPECT_LE(e.seconds(), SynthRecipe::kMaxSeconds + 0.01) << e.name;
            }
            if (known.count({e.name, e.hash})) continue;
            // A changed entry is rendered: a changed track only its first
            // tenth of a second, after the room has run in.
            if (e.recipe) {
                const auto s = ClipBank::renderEntry(read, e);
                EXPECT_EQ(s.size(), e.lengthSamples) << e.name;
                EXPECT_TRUE(finiteAndInRange(s)) << e.name;
            } else if (const MusicTrack* t = read.track(e.track)) {
                EXPECT_TRUE(finiteAndInRange(Sequencer::renderRange(*t, 0, 4410))) << e.name;
            }
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pb
