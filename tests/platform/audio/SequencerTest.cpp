/*
 * Follows music from its description to samples: MusicTrack turns JSON patterns into timed note
 * events and a loop length, and Sequencer renders those events as a loop. The small track from
 * tinyTrack keeps counts and times easy to work out by hand. The MusicTrack tests look at parsed
 * data only, while the Sequencer tests examine rendered samples. The last test applies the loop
 * checks to the game's own music, with one asynchronous job per track.
 */
#include "platform/audio/Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/Synth.h"

namespace pb {
namespace {

// Two bars at 120 bpm: 4 s. The pad's last chord rings past the loop end.
MusicTrack tinyTrack(float swing = 0.0f) {
    // At 120 bpm a beat is 0.5 s and holds four steps, so a step is 0.125 s and 32 steps make 4 s.
    // The 16-step beat repeats to fill the 32 steps of the chords. The second chord starts at step
    // 24, counted from 0, and is held to the very end, so its 1.5 s decay has to wrap.
    auto j = nlohmann::json::parse(R"({
      "bpm": 120, "gain": 0.5, "seed": 9,
      "instruments": {
        "kick": {"pitched": false, "layers": [{"wave": "sine", "freq": 150, "slide": -6, "freqMin": 45, "attack": 0.001, "sustain": 0.02, "decay": 0.25}]},
        "pad": {"pitched": true, "gate": 1.0, "send": 0.5, "layers": [{"wave": "saw", "attack": 0.2, "decay": 1.5, "lowpass": 1500}]}
      },
      "patterns": {
        "beat": {"instrument": "kick", "steps": "X . . . x . . . X . . . x . . ."},
        "chords": {"instrument": "pad", "steps": "C4+E4+G4 - - - - - - - - - - - - - - - | . . . . . . . . A3+C4+E4 - - - - - - -"}
      },
      "sections": {"A": ["beat", "chords"]},
      "arrangement": ["A"]
    })");
    j["swing"] = swing;
    return MusicTrack::fromJson("Tiny", j);
}

// The largest jump between neighbouring samples, a measure of how smooth a signal is.
float maxStep(const std::vector<float>& s, size_t from, size_t to) {
    float m = 0.0f;
    // Starts at from + 1 so that no step from outside the range is counted; a range of fewer than
    // two samples gives 0.
    for (size_t i = from + 1; i < to; ++i)
        m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
}

TEST(MusicTrack, NotesNameTheirFrequencies) {
    struct Case {
        const char* note;
        float hz;
    };
    const Case cases[] = {{"A4", 440.0f},    {"C4", 261.626f},  {"A#3", 233.082f},
                          {"Bb2", 116.541f}, {"F#5", 739.989f}, {"C8", 4186.01f}};
    for (const auto& c : cases)
        EXPECT_NEAR(MusicTrack::noteFrequency(c.note), c.hz, 0.01f) << c.note;
    // In turn: a letter outside A to G, no octave, a stray character, a lower-case letter and
    // trailing text.
    for (const char* bad : {"H4", "C", "Cx4", "c4", "C4x"})
        EXPECT_THROW(MusicTrack::noteFrequency(bad), std::runtime_error) << bad;
}

TEST(MusicTrack, LengthAndEventsComeFromTheArrangementWithoutRendering) {
    const auto t = tinyTrack();
    EXPECT_EQ(t.loopSteps, 32);
    EXPECT_EQ(t.loopSamples, static_cast<size_t>(4 * Synth::kSampleRate));
    // 4 kicks a bar and two chords of three notes.
    EXPECT_EQ(t.events.size(), 8u + 6u);
    // The first chord is held for a whole bar.
    size_t chordNotes = 0;
    // A kick starts at sample 0 too, but it carries no pitch, so the frequency condition leaves
    // only the chord.
    for (const auto& e : t.events)
        if (e.start == 0 && e.freq > 0) {
            ++chordNotes;
            EXPECT_FLOAT_EQ(e.seconds, 2.0f);
        }
    EXPECT_EQ(chordNotes, 3u);
}

TEST(MusicTrack, SwingDelaysTheOffbeatSteps) {
    const auto straight = tinyTrack(0.0f);
    const auto swung = tinyTrack(0.5f);
    const size_t step = Synth::secondsToSamples(0.125);
    std::vector<size_t> a, b;
    for (const auto& e : straight.events)
        a.push_back(e.start);
    for (const auto& e : swung.events)
        b.push_back(e.start);
    // Kicks sit on even steps: swing leaves them alone.
    EXPECT_EQ(a, b);
    auto j = nlohmann::json::parse(R"({"bpm": 120, "swing": 0.5,
        "instruments": {"h": {"pitched": false, "layers": [{"wave": "noise"}]}},
        "patterns": {"p": {"instrument": "h", "steps": "x x"}}, "sections": {"A": ["p"]}, "arrangement": ["A"]})");
    const auto t = MusicTrack::fromJson("Swing", j);
    ASSERT_EQ(t.events.size(), 2u);
    // Swing 0.5 delays the second step by half a step, from 0.125 s to 0.1875 s.
    EXPECT_EQ(t.events[1].start, step + step / 2);
}

TEST(MusicTrack, BadPatternsNameTheirPlace) {
    auto j = nlohmann::json::parse(R"({"instruments": {"h": {"layers": [{"wave": "noise"}]}},
        "patterns": {"riff": {"instrument": "h", "steps": "C4 . Q9"}}, "sections": {"A": ["riff"]}, "arrangement": ["A"]})");
    try {
        // The message counts steps from 1: C4 is step 1, the rest is step 2 and the bad note Q9 is
        // step 3.
        MusicTrack::fromJson("Song", j);
        FAIL();
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("riff"), std::string::npos) << what;
        EXPECT_NE(what.find("step 3"), std::string::npos) << what;
    }
}

TEST(Sequencer, AnyStretchOfTheLoopEqualsTheSameStretchOfTheWholeRender) {
    const auto t = tinyTrack();
    const auto whole = Sequencer::render(t);
    ASSERT_EQ(whole.size(), t.loopSamples);
    // The last start lies 500 samples before the loop end, so half of its 1000 samples belong to
    // the next round; the modulo maps part[500] to whole[0].
    for (size_t start : {size_t{0}, size_t{30000}, t.loopSamples - 500}) {
        const auto part = Sequencer::renderRange(t, start, 1000);
        for (size_t i = 0; i < part.size(); ++i)
            ASSERT_NEAR(part[i], whole[(start + i) % t.loopSamples], 1e-4f) << start << "+" << i;
    }
}

TEST(Sequencer, TailsOfTheLastBarSoundAtTheStart) {
    const auto t = tinyTrack();
    const auto whole = Sequencer::render(t);
    // The A minor chord ends with the loop, its release wraps round: the start
    // holds more than the first chord's soft attack alone would.
    auto only = nlohmann::json::parse(R"({"bpm": 120, "gain": 0.5, "seed": 9,
        "instruments": {"pad": {"pitched": true, "gate": 1.0, "send": 0.5, "layers": [{"wave": "saw", "attack": 0.2, "decay": 1.5, "lowpass": 1500}]}},
        "patterns": {"chords": {"instrument": "pad", "steps": "C4+E4+G4 - - - - - - - - - - - - - - - | . . . . . . . . . . . . . . . ."}},
        "sections": {"A": ["chords"]}, "arrangement": ["A"]})");
    // Here the second chord is replaced by rests. The first is held for 2 s and decays for 1.5 s,
    // so its decay is over before the loop ends at 4 s.
    const auto first = Sequencer::render(MusicTrack::fromJson("First", only));
    double tail = 0, alone = 0;
    for (size_t i = 0; i < 2000; ++i) {
        tail += std::fabs(whole[i]);
        alone += std::fabs(first[i]);
    }
    EXPECT_GT(tail, alone * 3 + 1.0);
}

// Every track, played round its loop point, flows on without a click: the
// step across the seam is no larger than the steps right around it.
TEST(Sequencer, GameMusicLoopsSeamlesslyAndStaysCleanAtTheStart) {
    const auto& cat = test::gameCatalogue();
    std::vector<std::future<std::string>> jobs;
    for (const auto& e : cat.entries()) {
        if (!e.isMusic) continue;
        const MusicTrack* t = cat.track(e.track);
        ASSERT_NE(t, nullptr) << e.name;
        // A job reads its track through a pointer into the catalogue and reports complaints as
        // text, so the expectations themselves run in the test's own thread.
        jobs.push_back(std::async(std::launch::async, [t, name = e.name]() -> std::string {
            // One stretch from just before the loop point into the first two seconds.
            const size_t half = 2048;
            // Puts the seam at a known index: run[half - 1] is the loop's last sample and
            // run[half] its first. The loop must be at least 2048 samples long, or the unsigned
            // subtraction would wrap.
            const auto run = Sequencer::renderRange(*t, t->loopSamples - half,
                                                    half + Synth::secondsToSamples(2.0));
            const float across = std::fabs(run[half] - run[half - 1]);
            // Neither window includes the step across the seam, or a click would raise the very
            // limit it is measured against.
            const float around = std::max(maxStep(run, 0, half), maxStep(run, half, 2 * half));
            std::string bad;
            // If the largest nearby step is 0.05, the seam may reach 0.0506.
            if (across > around * 1.01f + 1e-4f)
                bad += " seam step " + std::to_string(across) + " > " + std::to_string(around);
            double sum = 0;
            float peak = 0;
            for (size_t i = half; i < run.size(); ++i) {
                sum += run[i];
                peak = std::max(peak, std::fabs(run[i]));
            }
            const double mean = sum / static_cast<double>(run.size() - half);
            if (peak > 1.0f) bad += " clips";
            if (peak < 0.05f) bad += " silent";
            if (std::fabs(mean) > 0.01) bad += " off centre";
            return bad.empty() ? "" : name + ":" + bad;
        }));
    }
    for (auto& j : jobs)
        EXPECT_EQ(j.get(), "");
}

}  // namespace
}  // namespace pb
