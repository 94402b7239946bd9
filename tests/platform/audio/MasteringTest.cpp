// The levels of the catalogue and the limiter on the mix, measured on the
// real synthesiser's output.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/Clip.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/SdlMixer.h"
#include "platform/audio/Synth.h"

namespace pb {
namespace {

// The floor keeps silence finite: zero gives -240 dB instead of minus infinity. Half of full
// scale, 0.5, gives about -6 dB.
double dbOf(double linear) {
    return 20.0 * std::log10(std::max(linear, 1e-12));
}

// Adds up in double so that long clips lose no precision. An empty clip is divided by 1 and comes
// out at the floor of dbOf, not as not-a-number.
double rmsDb(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s)
        sum += static_cast<double>(x) * x;
    return dbOf(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, s.size()))));
}

// Takes a copy because sorting reorders it. An even count gives the upper of the two middle
// values: of four, the third. The list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What the device gets of a clip: its 16-bit samples.
std::vector<float> asPlayed(const SoundCatalogue& cat, const SoundCatalogue::Entry& e) {
    // Going through 16 bits and back includes the rounding the device would get. Dividing by 32768
    // maps the samples to -1 up to just below 1.
    std::vector<float> out;
    for (int16_t s : Clip::toPcm(ClipBank::renderEntry(cat, e)))
        out.push_back(static_cast<float>(s) / 32768.0f);
    return out;
}

// The first ten explosions of the catalogue.
std::vector<const SoundCatalogue::Entry*> tenExplosions(const SoundCatalogue& cat) {
    // The pointers point into the catalogue and are good as long as it lives. Fewer than ten
    // matches give a shorter list, so callers check the size.
    std::vector<const SoundCatalogue::Entry*> out;
    for (const auto& e : cat.entries())
        if (e.name.rfind("Explosion", 0) == 0 && out.size() < 10) out.push_back(&e);
    return out;
}

// Every effect as rendered, and as heard (at its volume): none more than 6 dB
// louder than the median effect, none peaking above -1 dBFS.
TEST(Mastering, NoEffectIsMuchLouderThanTheCataloguesMedian) {
    const auto& cat = test::gameCatalogue();
    struct Level {
        std::string name;
        double rendered, heard, peak;
    };
    std::vector<Level> levels;
    for (const auto& e : cat.entries()) {
        if (e.isMusic) continue;
        const auto s = ClipBank::renderEntry(cat, e);
        const double r = rmsDb(s);
        // Scaling by the volume is an addition in decibels: a volume of 0.5 lowers the level by
        // about 6 dB.
        levels.push_back({e.name, r, r + dbOf(e.volume), Limiter::peakDb(s.data(), s.size())});
    }
    // Guards the medians below, which need a list that is not empty and mean little for a handful
    // of sounds.
    ASSERT_GT(levels.size(), 100u);
    std::vector<double> rendered, heard;
    for (const auto& l : levels) {
        rendered.push_back(l.rendered);
        heard.push_back(l.heard);
    }
    const double renderedMedian = median(rendered), heardMedian = median(heard);
    for (const auto& l : levels) {
        EXPECT_LE(l.rendered, renderedMedian + 6.0)
            << l.name << " (median " << renderedMedian << ")";
        EXPECT_LE(l.heard, heardMedian + 6.0)
            << l.name << " at its volume (median " << heardMedian << ")";
        EXPECT_LE(l.peak, -1.0 + 1e-3) << l.name;
    }
}

TEST(Limiter, TenExplosionsAtOncePeakAtMinusOneDbfsOrLower) {
    const auto& cat = test::gameCatalogue();
    const auto explosions = tenExplosions(cat);
    ASSERT_EQ(explosions.size(), 10u);
    std::vector<float> mix;
    for (const auto* e : explosions) {
        const auto s = asPlayed(cat, *e);
        // The mix grows to the longest explosion; shorter ones simply add nothing to its tail.
        if (mix.size() < s.size()) mix.resize(s.size(), 0.0f);
        for (size_t i = 0; i < s.size(); ++i)
            mix[i] += s[i] * e->volume;
    }
    const float before = Limiter::peakDb(mix.data(), mix.size());
    // Without this the ceiling check further down would prove nothing, as a mix that is quiet
    // enough passes any limiter.
    EXPECT_GT(before, 0.0f) << "ten explosions together clip without the limiter";
    Limiter limiter(Synth::kSampleRate);
    // In device-sized blocks, as the post-mix hook gets them.
    for (size_t at = 0; at < mix.size(); at += 1024)
        limiter.process(mix.data() + at, std::min<size_t>(1024, mix.size() - at));
    EXPECT_LE(Limiter::peakDb(mix.data(), mix.size()), -1.0f);

    // Ten of one, on the very same sample.
    const auto loud = asPlayed(cat, *explosions.front());
    // Ten equal copies have all their peaks in the same place, which is the worst case: 20 dB
    // above a single one.
    std::vector<float> ten(loud.size());
    for (size_t i = 0; i < loud.size(); ++i)
        ten[i] = loud[i] * 10.0f;
    // A new limiter, since the first one carries its gain over from block to block and would start
    // this mix already turned down.
    Limiter again(Synth::kSampleRate);
    again.process(ten.data(), ten.size());
    EXPECT_LE(Limiter::peakDb(ten.data(), ten.size()), -1.0f);

    // A device that plays 16 bits gets the same ceiling, in stereo too.
    std::vector<int16_t> pcm(2 * loud.size());
    for (size_t i = 0; i < loud.size(); ++i)
        pcm[2 * i] = pcm[2 * i + 1] = static_cast<int16_t>(loud[i] * 32767.0f);
    Limiter stereo(Synth::kSampleRate);
    // The length is given in frames, not values: loud.size() frames of two channels cover the
    // whole buffer of twice that size.
    stereo.process(pcm.data(), loud.size(), 2);
    int16_t most = 0;
    for (int16_t v : pcm)
        most = std::max<int16_t>(most, static_cast<int16_t>(std::abs(v)));
    // -1 dB is a factor of 10^(-1/20), about 0.8913, so the largest value allowed is 29205.
    EXPECT_LE(most, static_cast<int16_t>(std::lround(0.8913 * 32767)));
}

TEST(Limiter, LeavesAQuietMixAloneAndLetsGoSmoothly) {
    constexpr int kRate = Synth::kSampleRate;
    // Each call starts its tone at phase zero. The product before the division is a float, so
    // dividing by the integer rate loses nothing.
    auto sine = [](float amplitude, size_t n) {
        std::vector<float> s(n);
        for (size_t i = 0; i < n; ++i)
            s[i] = amplitude * std::sin(2.0f * 3.14159265f * 440.0f * i / kRate);
        return s;
    };
    Limiter limiter(kRate);
    auto quiet = sine(0.5f, kRate);  // -6 dBFS: under the knee
    const auto original = quiet;
    limiter.process(quiet.data(), quiet.size());
    // Compared exactly: below the knee the samples must pass through unchanged, not nearly so.
    EXPECT_EQ(quiet, original);
    EXPECT_FLOAT_EQ(limiter.gainDb(), 0.0f);

    // A burst four times over full scale, then the quiet tone again: held at
    // the ceiling, then back to the tone's own level without a jump.
    auto burst = sine(4.0f, kRate / 10);
    limiter.process(burst.data(), burst.size());
    EXPECT_LE(Limiter::peakDb(burst.data(), burst.size()), -1.0f);
    // An amplitude of 4 is about 12 dB over full scale, and the ceiling lies another 1 dB below,
    // so the gain has to drop by some 13 dB.
    EXPECT_LT(limiter.gainDb(), -12.0f);
    auto after = sine(0.5f, 2 * kRate);
    std::vector<float> gains;
    // Small blocks give a reading of the gain every 64 samples, close enough together to show a
    // jump. The same limiter goes on from the burst, still turned down.
    for (size_t at = 0; at < after.size(); at += 64) {
        limiter.process(after.data() + at, std::min<size_t>(64, after.size() - at));
        gains.push_back(limiter.gainDb());
    }
    for (size_t i = 1; i < gains.size(); ++i) {
        // The small allowance is for float rounding; a real drop in gain would be larger.
        EXPECT_GE(gains[i], gains[i - 1] - 1e-4f) << "the gain only comes back up";
        EXPECT_LT(gains[i] - gains[i - 1], 1.0f) << "by small steps";
    }
    EXPECT_FLOAT_EQ(gains.back(), 0.0f) << "two seconds later the tone passes untouched";

    // Not-a-number from a broken source is silence, not a poisoned gain.
    std::vector<float> bad = {NAN, INFINITY, 0.25f};
    Limiter fresh(kRate);
    fresh.process(bad.data(), bad.size());
    // The good sample after the two bad ones comes through unchanged, which shows that they left
    // the gain alone.
    EXPECT_EQ(bad, (std::vector<float>{0.0f, 0.0f, 0.25f}));
}

// Through SDL_mixer to a device: SDL's disk driver writes what the device
// would play, so the real post-mix path is measured.
TEST(SdlMixerLimiter, TenExplosionsOnTheDeviceStayUnderTheCeiling) {
    const auto& game = test::gameCatalogue();
    nlohmann::json sounds = nlohmann::json::array();
    {
        std::ifstream in(test::soundsDir() / "catalogue.json");
        // The last argument lets the parser skip comments in the catalogue file.
        const auto all = nlohmann::json::parse(in, nullptr, true, true);
        for (const auto* e : tenExplosions(game))
            for (const auto& j : all["sounds"])
                if (j["name"] == e->name) sounds.push_back(j);
    }
    ASSERT_EQ(sounds.size(), 10u);
    // A catalogue of these ten entries alone, so the bank does not render the rest of the game's
    // sounds.
    ClipBank bank(
        SoundCatalogue::fromJson({{"sounds", sounds}}, {{"tracks", nlohmann::json::object()}}));
    bank.load({});

    const std::string file =
        (std::filesystem::path(testing::TempDir()) / "parabus-mix.raw").string();
    // Removes what an earlier run may have left, so that old samples cannot be measured by
    // mistake.
    std::filesystem::remove(file);
    // SDL reads these variables when it opens the audio device, so they must be set before the
    // mixer is built.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // faster than real time
    {
        SdlMixer mixer(bank);
        ASSERT_TRUE(mixer.hasDevice());
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        // The file holds bare samples with no header and is read back as floats below, which makes
        // sense only in this format.
        ASSERT_EQ(format, AUDIO_F32SYS);
        std::vector<AudioSourceId> ids;
        for (const auto& j : sounds) {
            ids.push_back(mixer.createSource(j["name"].get<std::string>()));
            mixer.setVolume(ids.back(), j.value("volume", 1.0f));
        }
        // Sources and volumes are ready before the first one starts, so the ten begin as close
        // together as possible and their peaks add up.
        for (auto id : ids)
            mixer.play(id);
        // Ends the wait after 20 s even if a source never stops. The block then destroys the
        // mixer, before the file is read.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::any_of(ids.begin(), ids.end(), [&](auto id) { return mixer.isPlaying(id); }) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Later tests in this process get SDL's silent driver again and do not write to the file.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    std::vector<float> out;
    float x;
    while (in.read(reinterpret_cast<char*>(&x), sizeof x))
        out.push_back(x);
    std::filesystem::remove(file);
    // The count covers the values of all channels, so in stereo it stands for more than half a
    // second of sound.
    ASSERT_GT(out.size(), static_cast<size_t>(Synth::kSampleRate)) << "the explosions were played";
    const float peak = Limiter::peakDb(out.data(), out.size());
    // Together with the ceiling this leaves a window from -3 to -1 dBFS: silence or a much too
    // quiet mix would fail as well.
    EXPECT_GT(peak, -3.0f) << "loud enough that the limiter had to work";
    EXPECT_LE(peak, -1.0f);
}

}  // namespace
}  // namespace pb
