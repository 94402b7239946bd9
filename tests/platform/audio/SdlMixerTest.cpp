/*
 * Runs SdlMixer against SDL itself and checks its record of each source, in places against what
 * the SDL channels are doing. The driver is chosen through SDL_AUDIODRIVER, which must be set
 * before a mixer is constructed. The cases cover channel growth, sounds requested before their
 * clips are loaded, and a device that cannot be opened.
 */
#include "platform/audio/SdlMixer.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/audio/ClipBank.h"
#include "platform/engine/Log.h"

namespace pb {
namespace {

SoundCatalogue twoSounds() {
    return SoundCatalogue::fromJson(nlohmann::json::parse(R"({"sounds": [
        {"name": "Long", "recipe": {"layers": [{"attack": 0, "sustain": 3, "decay": 0}]}},
        {"name": "Hum", "recipe": {"layers": [{"wave": "saw", "freq": 60, "attack": 0, "sustain": 1, "decay": 0}]}}]})"),
                                    nlohmann::json::parse(R"({"tracks": {}})"));
}

// Runs on SDL's dummy driver: a real mixer with no speaker behind it.
class SdlMixerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // Loading here has the clips ready before a test plays them; the test about loading builds its
    // own bank to do this late.
    SdlMixerTest() : bank(twoSounds()) { bank.load({}); }
    ClipBank bank;
};

TEST_F(SdlMixerTest, PlaysStopsPausesAndOverlapsOnChannels) {
    SdlMixer mixer(bank, 2);
    ASSERT_TRUE(mixer.hasDevice());
    const auto a = mixer.createSource("Long");
    const auto b = mixer.createSource("Long");
    const auto c = mixer.createSource("Hum");
    EXPECT_DOUBLE_EQ(mixer.clipLength(a), 3.0);
    mixer.play(a);
    mixer.play(b);
    mixer.play(c);  // more sources than channels: the mixer grows
    EXPECT_TRUE(mixer.isPlaying(a));
    EXPECT_TRUE(mixer.isPlaying(b));
    EXPECT_TRUE(mixer.isPlaying(c));
    EXPECT_GE(mixer.channelCount(), 3);

    mixer.pause(a);
    EXPECT_TRUE(mixer.isPaused(a));
    EXPECT_FALSE(mixer.isPlaying(a));
    mixer.resume(a);
    EXPECT_TRUE(mixer.isPlaying(a));

    mixer.stop(b);
    EXPECT_FALSE(mixer.isPlaying(b));
    EXPECT_TRUE(mixer.isPlaying(a));
    mixer.destroySource(c);
    EXPECT_FALSE(mixer.isPlaying(c));
    EXPECT_EQ(mixer.sourceCount(), 2u);
}

TEST_F(SdlMixerTest, ReplayingRestartsOnOneChannel) {
    SdlMixer mixer(bank, 4);
    const auto a = mixer.createSource("Long");
    mixer.setLoop(a, true);
    mixer.play(a);
    mixer.play(a);
    EXPECT_TRUE(mixer.isPlaying(a));
    EXPECT_EQ(mixer.channelCount(), 4);
}

TEST(SdlMixer, SoundsAskedForWhileLoadingStartWhenTheirClipArrives) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ClipBank bank(twoSounds());
    SdlMixer mixer(bank);
    ASSERT_TRUE(mixer.hasDevice());
    const auto music = mixer.createSource("Long");
    mixer.setLoop(music, true);
    const auto shot = mixer.createSource("Hum");
    mixer.play(music);
    mixer.play(shot);
    EXPECT_TRUE(mixer.isPlaying(music));
    // The request already counts as playing although no SDL channel is active; -1 asks for the
    // number over all channels.
    EXPECT_EQ(Mix_Playing(-1), 0);

    mixer.advance(0.5);  // the one-shot is now too late to be heard
    bank.load({});
    // This step lets the mixer pick up the loaded clips. The one-second Hum is only 0.516 s old by
    // now, so it is dropped for being late, not for having ended.
    mixer.advance(0.016);
    EXPECT_TRUE(mixer.isPlaying(music));
    EXPECT_FALSE(mixer.isPlaying(shot));
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST(SdlMixer, WithoutADeviceItLogsOnceAndKeepsStateLikeTheNullMixer) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ClipBank bank(twoSounds());
    // Has to exist before the mixer, whose constructor logs the failure.
    LogCapture log;
    SdlMixer mixer(bank);
    // The environment belongs to the whole process, so the working driver is put back for later
    // tests once the constructor has tried the bad one.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(mixer.hasDevice());
    EXPECT_EQ(log.countPrefix("AUDIO OFF: "), 1);
    const auto id = mixer.createSource("Hum");
    mixer.play(id);
    EXPECT_TRUE(mixer.isPlaying(id));
    // The bank was never loaded, so the end after 1 s is timed from the length the recipe gives.
    mixer.advance(1.01);
    EXPECT_FALSE(mixer.isPlaying(id));
}

}  // namespace
}  // namespace pb
