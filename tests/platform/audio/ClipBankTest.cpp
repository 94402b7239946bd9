/*
 * Checks how ClipBank turns a catalogue into clips, by rendering them or by reading them from a
 * cache folder. The tests use a catalogue of three short sounds, so the counts in stats() tell
 * exactly which way the clips came. Cache tests load one bank to fill the folder and then a new
 * one on the same folder, which has nothing in memory and depends on the files. Samples are
 * compared exactly, since a cached clip must equal a rendered one.
 */
#include "platform/audio/ClipBank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/audio/ClipCache.h"
#include "platform/engine/Log.h"

namespace pb {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    // Two random numbers in the name keep test runs going on at the same time out of each other's
    // folders.
    TempDir() {
        std::random_device rd;
        path_ =
            fs::temp_directory_path() / ("pb-audio-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    // The error code overload keeps a failed removal from throwing out of a destructor. Tests
    // declare the folder before their banks, so it is destroyed after them.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Two effects and one piece of music: a full load makes three clips, and one without music leaves
// Song out.
SoundCatalogue smallCatalogue() {
    return SoundCatalogue::fromJson(nlohmann::json::parse(R"({"sounds": [
        {"name": "Zap", "recipe": {"layers": [{"wave": "square", "freq": 900, "slide": -2, "sustain": 0.05, "decay": 0.1}]}},
        {"name": "Hiss+", "recipe": {"layers": [{"wave": "noise", "sustain": 0.1, "decay": 0.1, "highpass": 3000}]}},
        {"name": "Song", "isMusic": true, "loop": true, "music": "Song"}]})"),
                                    nlohmann::json::parse(R"({"tracks": {"Song": {
        "bpm": 240, "instruments": {"b": {"layers": [{"wave": "triangle", "decay": 0.1}]}},
        "patterns": {"p": {"instrument": "b", "steps": "C3 E3 G3 C4"}},
        "sections": {"A": ["p"]}, "arrangement": ["A"]}}})"));
}

// Follows the catalogue's order, so the lists of two banks with the same catalogue can be compared
// by index. A sound that is not loaded gives a null entry.
std::vector<std::shared_ptr<const Clip>> allClips(const ClipBank& bank) {
    std::vector<std::shared_ptr<const Clip>> out;
    for (const auto& e : bank.catalogue().entries())
        out.push_back(bank.clip(e.name));
    return out;
}

TEST(ClipBank, LengthsAreKnownBeforeAnythingIsRendered) {
    ClipBank bank(smallCatalogue());
    // Lengths come from the catalogue, so they are there while the clips are still null. A beat at
    // 240 bpm lasts 60 / 240 = 0.25 s, and the song's four steps fill one.
    EXPECT_NEAR(bank.clipSeconds("Zap"), 0.155, 1e-3);
    EXPECT_NEAR(bank.clipSeconds("Song"), 0.25, 1e-6);  // one beat at 240 bpm
    EXPECT_EQ(bank.clipSeconds("Nope"), 0.0);
    EXPECT_EQ(bank.clip("Zap"), nullptr);
    EXPECT_FALSE(bank.ready());
    EXPECT_FLOAT_EQ(bank.progress(), 0.0f);
}

TEST(ClipBank, LoadsOnWorkersAndReportsProgress) {
    ClipBank bank(smallCatalogue());
    bank.startLoading({}, {true, 2});
    float last = 0.0f;
    while (!bank.ready()) {
        const float p = bank.progress();
        // Workers finish clips while this thread reads, and the value may stand still but never
        // fall.
        EXPECT_GE(p, last);
        EXPECT_LE(p, 1.0f);
        last = p;
    }
    bank.wait();
    EXPECT_FLOAT_EQ(bank.progress(), 1.0f);
    for (const auto& e : bank.catalogue().entries()) {
        auto clip = bank.clip(e.name);
        ASSERT_NE(clip, nullptr) << e.name;
        // The rendered clip must have the very length the catalogue promised beforehand.
        EXPECT_EQ(clip->samples.size(), e.lengthSamples) << e.name;
    }
    EXPECT_EQ(bank.stats().rendered, 3);
}

TEST(ClipBank, EffectsOnlyLeaveTheMusicOut) {
    ClipBank bank(smallCatalogue());
    bank.load({}, {false, 1});
    EXPECT_NE(bank.clip("Zap"), nullptr);
    EXPECT_EQ(bank.clip("Song"), nullptr);
}

TEST(ClipBank, SecondLoadReadsTheCacheAndGetsTheSameSamples) {
    TempDir dir;
    ClipBank cold(smallCatalogue());
    cold.load(dir.path());
    EXPECT_EQ(cold.stats().rendered, 3);
    EXPECT_EQ(cold.stats().fromCache, 0);

    ClipBank warm(smallCatalogue());
    warm.load(dir.path());
    EXPECT_EQ(warm.stats().rendered, 0);
    EXPECT_EQ(warm.stats().fromCache, 3);
    const auto a = allClips(cold), b = allClips(warm);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i]->samples, b[i]->samples) << a[i]->name;
}

TEST(ClipBank, DamagedCacheFilesAreRenderedAgain) {
    TempDir dir;
    ClipBank first(smallCatalogue());
    first.load(dir.path());
    const auto& cat = first.catalogue();
    // A second cache object on the same folder, used just to work out file names, which depend on
    // the sound's name and the hash of its recipe.
    const ClipCache cache(dir.path());
    const auto zap = cache.pathFor("Zap", cat.find("Zap")->hash);
    const auto hiss = cache.pathFor("Hiss+", cat.find("Hiss+")->hash);
    const auto song = cache.pathFor("Song", cat.find("Song")->hash);
    fs::resize_file(zap, fs::file_size(zap) / 2);  // cut short
    {
        // Opening for both reading and writing keeps the contents, so one byte is replaced in
        // place and the file's length stays right. A plain output stream would empty the file.
        std::fstream f(hiss, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.put('\x5a');  // one sample changed: the checksum no longer fits
    }
    {
        std::ofstream f(song, std::ios::app | std::ios::binary);
        f << "junk";  // trailing bytes
    }
    ClipBank second(smallCatalogue());
    second.load(dir.path());
    EXPECT_EQ(second.stats().rendered, 3);
    const auto a = allClips(first), b = allClips(second);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i]->samples, b[i]->samples) << a[i]->name;

    // The second bank must also have replaced the damaged files: a third one now finds all three
    // good.
    ClipBank third(smallCatalogue());
    third.load(dir.path());
    EXPECT_EQ(third.stats().fromCache, 3);
}

TEST(ClipBank, ChangedRecipeMissesTheCacheAndReplacesTheOldFile) {
    TempDir dir;
    ClipBank first(smallCatalogue());
    first.load(dir.path());
    auto j = nlohmann::json::parse(R"({"sounds": [
        {"name": "Zap", "recipe": {"layers": [{"wave": "square", "freq": 700, "sustain": 0.05, "decay": 0.1}]}}]})");
    ClipBank changed(SoundCatalogue::fromJson(j, nlohmann::json::parse(R"({"tracks": {}})")));
    changed.load(dir.path());
    // The new catalogue holds Zap alone. Its frequency is 700 instead of 900, so the hash differs
    // and the stored clip does not match.
    EXPECT_EQ(changed.stats().rendered, 1);
    int zapFiles = 0;
    for (const auto& f : fs::directory_iterator(dir.path()))
        if (f.path().filename().string().rfind("Zap-", 0) == 0) ++zapFiles;
    // Both versions have names starting with "Zap-", so a count of one means that the old file
    // went when the new one was written.
    EXPECT_EQ(zapFiles, 1);
}

TEST(ClipBank, UnwritableCacheMeansNoCacheAndOneLogLine) {
    TempDir dir;
    // An ordinary file stands where a parent folder is needed, so creating the cache fails
    // whatever the user's permissions are.
    const auto blocker = dir.path() / "file";
    std::ofstream(blocker) << "not a folder";
    LogCapture log;
    ClipBank bank(smallCatalogue());
    bank.load(blocker / "cache");
    EXPECT_EQ(bank.stats().rendered, 3);
    EXPECT_NE(bank.clip("Song"), nullptr);
    // Three sounds go without the cache, but the failure is reported once and not per sound.
    EXPECT_EQ(log.countPrefix("AUDIO CACHE OFF: "), 1);
}

}  // namespace
}  // namespace pb
