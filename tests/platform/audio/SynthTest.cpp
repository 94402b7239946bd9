/*
 * Renders effect recipes to sample buffers and judges them by measured numbers: peak and mean,
 * length, zero crossings and the step between neighbouring samples. Recipes come from the game's
 * catalogue or from short JSON texts, which recipe() parses, each written to bring out one
 * property. Tests that expect exact levels or pitches set normalize to 0, so the figures can be
 * worked out from the recipe alone. Sample positions count at 44100 a second, so 22050 is half a
 * second in.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "AudioTestSupport.h"

namespace pb {
namespace {

struct Shape {
    float peak = 0.0f;
    double mean = 0.0;
    double rms = 0.0;
};

Shape measure(const std::vector<float>& s) {
    Shape m;
    double sum = 0.0, sq = 0.0;
    for (float x : s) {
        // std::max keeps the old peak when x is not a number. Such a sample shows in the sums
        // instead, which is why the catalogue test asks whether rms is finite.
        m.peak = std::max(m.peak, std::fabs(x));
        sum += x;
        sq += static_cast<double>(x) * x;
    }
    m.mean = s.empty() ? 0.0 : sum / static_cast<double>(s.size());
    m.rms = s.empty() ? 0.0 : std::sqrt(sq / static_cast<double>(s.size()));
    return m;
}

SynthRecipe recipe(const char* json) {
    return SynthRecipe::fromJson(nlohmann::json::parse(json));
}

// Every effect of the game: as long as the catalogue says, never clipping,
// centred, and actually audible. Rendered in parallel to keep the suite quick.
TEST(Synth, EveryEffectIsCleanCentredAndAsLongAsItsEntrySays) {
    const auto& cat = test::gameCatalogue();
    std::vector<std::future<std::string>> jobs;
    for (const auto& e : cat.entries()) {
        if (!e.recipe) continue;
        // Each job returns its complaints as text, empty when there are none, and the test's own
        // thread does the checking. The captured reference is to the catalogue's entry, not to the
        // loop variable, so it stays good when the loop moves on.
        jobs.push_back(std::async(std::launch::async, [&e]() -> std::string {
            const auto s = Synth::render(*e.recipe);
            const Shape m = measure(s);
            std::string bad;
            if (s.size() != e.lengthSamples) bad += " length " + std::to_string(s.size());
            if (m.peak > 1.0f) bad += " clips at " + std::to_string(m.peak);
            if (m.peak < 0.3f) bad += " too quiet " + std::to_string(m.peak);
            if (std::fabs(m.mean) > 0.01) bad += " off centre " + std::to_string(m.mean);
            if (!std::isfinite(m.rms)) bad += " not finite";
            return bad.empty() ? "" : e.name + ":" + bad;
        }));
    }
    for (auto& j : jobs)
        EXPECT_EQ(j.get(), "");
}

TEST(Synth, TheSameRecipeAndSeedGiveTheSameSamples) {
    const auto& cat = test::gameCatalogue();
    for (const char* name : {"Explosion5", "LaughEnemyFizik", "BloodSplash3", "Coin2"}) {
        const auto* e = cat.find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(Synth::render(*e->recipe), Synth::render(*e->recipe)) << name;
    }
}

TEST(Synth, AnotherSeedChangesTheNoiseButNotTheLength) {
    auto r = recipe(R"({"seed": 1, "layers": [{"wave": "noise", "sustain": 0.1, "decay": 0.1}]})");
    const auto a = Synth::render(r);
    r.seed = 2;
    const auto b = Synth::render(r);
    // Unequal sizes alone would satisfy the next check, so this one makes sure that it is the
    // samples that differ.
    EXPECT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
}

TEST(Synth, LengthCountsOffsetsTrainsEchoAndRoomWithoutRendering) {
    struct Case {
        const char* json;
        double seconds;
    };
    // The seconds follow from the recipe. Three train hits 0.2 apart start at 0, 0.2 and 0.4, and
    // the last one lasts 0.1, which gives 0.5. Two echoes of 0.1 add 0.2 to a 0.1 tone, the room
    // adds its tail of 0.4, and a loop crossfade takes its 0.05 off the end.
    const Case cases[] = {
        {R"({"layers": [{"attack": 0.1, "sustain": 0.2, "decay": 0.3}]})", 0.6},
        {R"({"layers": [{"attack": 0, "sustain": 0.1, "decay": 0.1, "offset": 0.5}]})", 0.7},
        {R"({"layers": [{"attack": 0, "sustain": 0.1, "decay": 0, "train": {"count": 3, "interval": 0.2}}]})",
         0.5},
        {R"({"echo": {"delay": 0.1, "count": 2}, "layers": [{"attack": 0, "sustain": 0.1, "decay": 0}]})",
         0.3},
        {R"({"room": {"mix": 0.2, "tail": 0.4}, "layers": [{"attack": 0, "sustain": 0.1, "decay": 0}]})",
         0.5},
        {R"({"loopCrossfade": 0.05, "layers": [{"attack": 0, "sustain": 1.0, "decay": 0}]})", 0.95},
    };
    for (const auto& c : cases) {
        const auto r = recipe(c.json);
        EXPECT_EQ(Synth::lengthSamples(r), Synth::secondsToSamples(c.seconds)) << c.json;
        EXPECT_EQ(Synth::render(r).size(), Synth::lengthSamples(r)) << c.json;
    }
}

// Zero crossings per second of a plain tone give back its pitch.
double pitchOf(const std::vector<float>& s, size_t from, size_t count) {
    int crossings = 0;
    // Each sample is compared with the one before it, so the loop starts one past from. The whole
    // window has to lie inside s.
    for (size_t i = from + 1; i < from + count; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    // A cycle crosses zero twice. 440 crossings in 22050 samples are 220 cycles in half a second,
    // hence 440 Hz.
    return crossings / 2.0 / (static_cast<double>(count) / Synth::kSampleRate);
}

TEST(Synth, SlidesAndArpeggiosMoveThePitch) {
    const auto flat = Synth::render(recipe(
        R"({"normalize": 0, "layers": [{"wave": "sine", "freq": 440, "attack": 0, "sustain": 1, "decay": 0}]})"));
    EXPECT_NEAR(pitchOf(flat, 4410, 22050), 440.0, 5.0);

    // One octave per second upwards: 0.5 s in, the tone is at 440 * 2^0.5.
    const auto up = Synth::render(recipe(
        R"({"normalize": 0, "layers": [{"wave": "sine", "freq": 440, "slide": 1, "attack": 0, "sustain": 1, "decay": 0}]})"));
    // The window is 50 ms long and centred on the half second. It is so short that one crossing
    // more or less shifts the result by 10 Hz, hence the wider tolerance.
    EXPECT_NEAR(pitchOf(up, 22050 - 1100, 2205), 440.0 * std::sqrt(2.0), 15.0);

    const auto arp = Synth::render(recipe(
        R"({"normalize": 0, "layers": [{"wave": "square", "freq": 300, "arp": [[0.5, 2.0]], "attack": 0, "sustain": 1, "decay": 0}]})"));
    // The arpeggio doubles the pitch at 0.5 s. The two windows, 0.05 to 0.3 s and 0.6 to 0.85 s,
    // keep clear of that moment.
    EXPECT_NEAR(pitchOf(arp, 2205, 11025), 300.0, 6.0);
    EXPECT_NEAR(pitchOf(arp, 26460, 11025), 600.0, 10.0);
}

TEST(Synth, EnvelopeRisesHoldsAndFallsToSilence) {
    const auto s = Synth::render(recipe(
        R"({"normalize": 0, "fadeOut": 0, "layers": [{"wave": "sine", "freq": 1000, "attack": 0.1, "sustain": 0.2, "decay": 0.2}]})"));
    auto level = [&](double t) {
        // 441 samples hold ten cycles of the 1000 Hz tone, so their peak follows the envelope. The
        // last reading ends at sample 22005 of 22050, just inside the buffer.
        const auto from = static_cast<size_t>(t * Synth::kSampleRate);
        return measure(std::vector<float>(s.begin() + from, s.begin() + from + 441)).peak;
    };
    // Each reading is the loudest sample of the next 10 ms.
    EXPECT_NEAR(level(0.0), 0.1f, 0.02f);
    // The attack is still rising, so the end of the window counts: 0.06 s of 0.1 s gives 0.6.
    EXPECT_NEAR(level(0.05), 0.6f, 0.03f);
    EXPECT_NEAR(level(0.2), 0.9f, 0.1f);
    EXPECT_NEAR(level(0.4), 0.5f, 0.1f);
    // With 0.011 s of the 0.2 s decay left, the level is at most 0.055.
    EXPECT_LT(level(0.489), 0.06f);
}

TEST(Synth, LowPassTakesTheTopOffNoise) {
    auto r = recipe(
        R"({"normalize": 0, "layers": [{"wave": "noise", "freq": 2000, "attack": 0, "sustain": 0.5, "decay": 0}]})");
    const auto open = Synth::render(r);
    // Only the filter changes between the two renderings; the seed, and so the noise, is the same.
    r.layers[0].lowpass = 300.0f;
    const auto dark = Synth::render(r);
    // High frequencies show as large sample-to-sample steps.
    auto roughness = [](const std::vector<float>& s) {
        double d = 0;
        for (size_t i = 1; i < s.size(); ++i)
            d += std::fabs(s[i] - s[i - 1]);
        return d / s.size();
    };
    EXPECT_LT(roughness(dark), roughness(open) * 0.1);
}

TEST(Synth, LoopingGameEffectsHaveNoSeam) {
    for (const auto& e : test::gameCatalogue().entries()) {
        if (!e.recipe || !e.loop) continue;
        const auto s = Synth::render(*e.recipe);
        float maxStep = 0;
        for (size_t i = 1; i < s.size(); ++i)
            maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
        // When the sound repeats, the last sample is followed by the first. That step may be
        // little larger than the largest one inside the sound, or it would be heard as a click.
        EXPECT_LE(std::fabs(s.front() - s.back()), maxStep * 1.5f) << e.name;
    }
}

TEST(Synth, LoopingEffectHasNoSeam) {
    // The loop lasts 2 - 0.2 = 1.8 s. The tremolo makes 14 * 1.8 = 25.2 turns in that time and
    // noise has no period at all, so the ends meet only if the crossfade joins them.
    const auto s = Synth::render(recipe(R"({"loopCrossfade": 0.2, "layers": [
        {"wave": "saw", "freq": 45, "attack": 0, "sustain": 2, "decay": 0, "lowpass": 400, "tremoloDepth": 0.5, "tremoloRate": 14},
        {"wave": "noise", "freq": 80, "attack": 0, "sustain": 2, "decay": 0, "lowpass": 500}]})"));
    double maxStep = 0;
    for (size_t i = 1; i < s.size(); ++i)
        maxStep = std::max(maxStep, double(std::fabs(s[i] - s[i - 1])));
    EXPECT_LE(std::fabs(s.front() - s.back()), maxStep * 1.5);
}

}  // namespace
}  // namespace pb
