/*
 * Exercises NullMixer's playback bookkeeping without an audio device: sources are made from named
 * clips, then started, paused, stopped and aged by hand. Time moves only when a test calls advance
 * with a number of seconds, so ends, wraps and pauses can be placed exactly. Each fixture test
 * gets a fresh bank and mixer, so no ids or volumes carry over. The last test leaves the bank out
 * and hands the mixer a clip directly.
 */
#include "platform/audio/NullMixer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/ClipBank.h"

namespace pb {
namespace {

// A one-second effect and a two-second loop; lengths come from the recipes,
// nothing is rendered.
class NullMixerTest : public ::testing::Test {
  protected:
    NullMixerTest()
        : bank(SoundCatalogue::fromJson(nlohmann::json::parse(R"({"sounds": [
            {"name": "Boom", "recipe": {"layers": [{"attack": 0, "sustain": 0.5, "decay": 0.5}]}},
            {"name": "Hum", "loop": true, "recipe": {"layers": [{"attack": 0, "sustain": 2, "decay": 0}]}}]})"),
                                        nlohmann::json::parse(R"({"tracks": {}})"))),
          mixer(bank) {}

    // Members are built in declaration order, so the bank must stay above the mixer that is
    // constructed from it.
    ClipBank bank;
    NullMixer mixer;
};

TEST_F(NullMixerTest, OneShotPlaysForItsClipLengthThenStops) {
    const auto id = mixer.createSource("Boom");
    ASSERT_NE(id, kNoAudioSource);
    EXPECT_DOUBLE_EQ(mixer.clipLength(id), 1.0);
    EXPECT_FALSE(mixer.isPlaying(id));
    mixer.play(id);
    EXPECT_TRUE(mixer.isPlaying(id));
    // 0.99 s is just short of the 1.0 s clip; the next step brings the total to 1.01 s and ends
    // it.
    mixer.advance(0.99);
    EXPECT_TRUE(mixer.isPlaying(id));
    mixer.advance(0.02);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_FALSE(mixer.isPaused(id));
}

TEST_F(NullMixerTest, PlayRestartsFromTheBeginning) {
    const auto id = mixer.createSource("Boom");
    mixer.play(id);
    mixer.advance(0.8);
    // Without the rewind the two steps would add up to 1.6 s and the one-second clip would be
    // over.
    mixer.play(id);
    EXPECT_DOUBLE_EQ(mixer.position(id), 0.0);
    mixer.advance(0.8);
    EXPECT_TRUE(mixer.isPlaying(id));
}

TEST_F(NullMixerTest, OverlappingCopiesAreSeparateSources) {
    const auto first = mixer.createSource("Boom");
    const auto second = mixer.createSource("Boom");
    EXPECT_NE(first, second);
    mixer.play(first);
    mixer.advance(0.6);
    mixer.play(second);
    EXPECT_TRUE(mixer.isPlaying(first));
    EXPECT_TRUE(mixer.isPlaying(second));
    // The first source is now at 1.2 s and over, while the second has run only 0.6 s: each keeps
    // its own position.
    mixer.advance(0.6);
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_TRUE(mixer.isPlaying(second));
    mixer.destroySource(second);
    EXPECT_FALSE(mixer.isPlaying(second));
    // The ended source still counts, because only destroying a source removes it.
    EXPECT_EQ(mixer.sourceCount(), 1u);
}

TEST_F(NullMixerTest, LoopWrapsAndKeepsPlaying) {
    const auto id = mixer.createSource("Hum");
    mixer.setLoop(id, true);
    mixer.play(id);
    // 5.5 s is two full rounds of the 2 s loop plus 1.5 s, so a single large step must be able to
    // wrap more than once.
    mixer.advance(5.5);
    EXPECT_TRUE(mixer.isPlaying(id));
    EXPECT_NEAR(mixer.position(id), 1.5, 1e-9);
    mixer.play(id);
    EXPECT_DOUBLE_EQ(mixer.position(id), 0.0);
}

TEST_F(NullMixerTest, StopEndsPlaybackAndRewinds) {
    const auto id = mixer.createSource("Hum");
    mixer.setLoop(id, true);
    mixer.play(id);
    mixer.advance(0.5);
    mixer.stop(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_DOUBLE_EQ(mixer.position(id), 0.0);
    mixer.resume(id);  // a stopped source does not come back by resuming
    EXPECT_FALSE(mixer.isPlaying(id));
}

TEST_F(NullMixerTest, PausedSourceHoldsItsPlaceUntilResumed) {
    const auto id = mixer.createSource("Boom");
    mixer.play(id);
    mixer.advance(0.4);
    mixer.pause(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_TRUE(mixer.isPaused(id));
    mixer.advance(10.0);
    EXPECT_TRUE(mixer.isPaused(id));
    mixer.resume(id);
    EXPECT_TRUE(mixer.isPlaying(id));
    EXPECT_NEAR(mixer.position(id), 0.4, 1e-9);
    // 0.4 s before the pause plus 0.61 s makes 1.01 s; the ten paused seconds did not count.
    mixer.advance(0.61);
    EXPECT_FALSE(mixer.isPlaying(id));
}

TEST_F(NullMixerTest, PauseOnlyTouchesPlayingSources) {
    const auto id = mixer.createSource("Boom");
    mixer.pause(id);
    EXPECT_FALSE(mixer.isPaused(id));
    mixer.play(id);
    mixer.pause(id);
    mixer.play(id);  // play on a paused source starts it over
    EXPECT_TRUE(mixer.isPlaying(id));
    EXPECT_DOUBLE_EQ(mixer.position(id), 0.0);
}

TEST_F(NullMixerTest, UnknownNamesAndIdsDoNothing) {
    EXPECT_EQ(mixer.createSource("Nope"), kNoAudioSource);
    // This mixer has handed out no source, so the id belongs to nobody: setters ignore it and
    // queries answer false or zero.
    const AudioSourceId ghost = 999;
    mixer.play(ghost);
    mixer.setVolume(ghost, 0.5f);
    EXPECT_FALSE(mixer.isPlaying(ghost));
    EXPECT_DOUBLE_EQ(mixer.clipLength(ghost), 0.0);
    EXPECT_EQ(mixer.createSource(std::shared_ptr<const Clip>()), kNoAudioSource);
}

TEST_F(NullMixerTest, VolumesAndMasterAreKept) {
    const auto id = mixer.createSource("Boom");
    EXPECT_FLOAT_EQ(mixer.volume(id), 1.0f);
    mixer.setVolume(id, 0.25f);
    EXPECT_FLOAT_EQ(mixer.volume(id), 0.25f);
    mixer.setMasterVolume(0.5f);
    mixer.setMuted(true);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 0.5f);
    EXPECT_TRUE(mixer.muted());
    EXPECT_FALSE(mixer.hasDevice());
}

TEST(NullMixer, PlaysClipsHandedInDirectly) {
    NullMixer mixer;
    auto clip = std::make_shared<Clip>();
    // 22050 samples at 44100 a second last the half second expected below.
    clip->samples.assign(22050, 0);
    const auto id = mixer.createSource(clip);
    EXPECT_DOUBLE_EQ(mixer.clipLength(id), 0.5);
    mixer.play(id);
    mixer.advance(0.51);
    EXPECT_FALSE(mixer.isPlaying(id));
}

}  // namespace
}  // namespace pb
