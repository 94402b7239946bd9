/*
 * Exercises the shared audio manager inside a test world: overlapping effects, looping music, the
 * Sound and Music switches, pausing, and survival across scene loads. The tests start sounds by
 * name through the static instance and read back what is playing. Each builds its own world first,
 * because the instance is used without a null check.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "services/AudioManager.h"
#include "support/TestWorld.h"

using pb::AudioManager;
using pbtest::TestWorld;

namespace {

// Gives a borrowed pointer to the named sound's source, or null for an unknown name.
pb::AudioSource* sourceOf(const char* name) {
    for (auto& s : AudioManager::instance->sounds)
        if (s.name == name) return s.source.get();
    return nullptr;
}

}  // namespace

TEST(AudioManager, BusyEffectOverlapsWithCopiesThatGoAfterTheirClip) {
    TestWorld w;
    AudioManager& a = *AudioManager::instance;
    a.Play("Btn1");
    a.Play("Btn1");
    a.Play("Btn1");
    EXPECT_TRUE(a.isPlaying("Btn1"));
    // Three plays need two copies: the first uses the sound's own source, and each later one finds
    // it busy.
    EXPECT_EQ(a.overlapCount(), 2u);
    double len = sourceOf("Btn1")->clipLength();
    ASSERT_GT(len, 0);
    // The 1.2 beyond the clip's length leaves time for the finished copies to be removed.
    w.step(len + 1.2);
    EXPECT_EQ(a.overlapCount(), 0u);
    EXPECT_FALSE(a.isPlaying("Btn1"));
}

TEST(AudioManager, LoopingTrackRestartsWithoutACopy) {
    TestWorld w;
    AudioManager& a = *AudioManager::instance;
    EXPECT_TRUE(a.isPlaying("MainTheme"));  // started when the manager was made
    a.Play("MainTheme");
    EXPECT_EQ(a.overlapCount(), 0u);
    EXPECT_TRUE(a.isPlaying("MainTheme"));
    a.Play("NoSuchSound");  // unknown names do nothing
    EXPECT_FALSE(a.isPlaying("NoSuchSound"));
}

TEST(AudioManager, SwitchesGateEffectsAndMusicSeparately) {
    TestWorld::Config c;
    c.sets = {{"Sound", std::string("OFF")}};
    TestWorld w(c);
    AudioManager& a = *AudioManager::instance;
    a.Play("Explosion1");
    EXPECT_FALSE(a.isPlaying("Explosion1"));
    EXPECT_TRUE(a.isPlaying("MainTheme"));

    // The running manager obeys the changed switches, so nothing has to be rebuilt after a
    // settings change.
    w.prefs().setString("Sound", "ON");
    w.prefs().setString("Music", "OFF");
    a.StopAllMusic();
    a.Play("Explosion1");
    a.Play("BackGroundCity");
    EXPECT_TRUE(a.isPlaying("Explosion1"));
    EXPECT_FALSE(a.isPlaying("BackGroundCity"));

    float before = sourceOf("BackGroundCity")->volume;
    // While Music is off a volume change is ignored, so the source must still have its earlier
    // value below.
    a.SetVolume("BackGroundCity", 0.1f);
    w.prefs().setString("Music", "ON");
    EXPECT_EQ(sourceOf("BackGroundCity")->volume, before);
    w.prefs().setString("Music", "");  // an absent or empty switch is off
    a.Play("BackGroundCity");
    EXPECT_FALSE(a.isPlaying("BackGroundCity"));
}

TEST(AudioManager, UnpauseResumesExactlyWhatWasPausedEvenTwice) {
    TestWorld w;
    AudioManager& a = *AudioManager::instance;
    a.Play("BackGroundCity");
    a.PauseAllSounds();
    EXPECT_FALSE(a.isPlaying("MainTheme"));
    EXPECT_FALSE(a.isPlaying("BackGroundCity"));
    a.Play("BackGroundCity+");  // started between the two: not touched
    a.UnPauseAllSounds();
    EXPECT_TRUE(a.isPlaying("MainTheme"));
    EXPECT_TRUE(a.isPlaying("BackGroundCity"));
    a.PauseAllSounds();
    a.UnPauseAllSounds();
    a.UnPauseAllSounds();
    EXPECT_TRUE(a.isPlaying("BackGroundCity+"));
    // The second pause caught all three tracks, including the one started late. The list keeps its
    // entries after unpausing, so a repeated unpause finds the same three.
    EXPECT_EQ(a.pausedSounds.size(), 3u);
}

TEST(AudioManager, OneManagerAcrossSceneLoadsAndInGameMusicByLevel) {
    TestWorld w;
    AudioManager* first = AudioManager::instance;
    w.engine().scenes().load("Empty");  // brings another manager
    w.frames(2);
    EXPECT_EQ(AudioManager::instance, first);
    int managers = 0;
    for (auto* r : w.scene().roots())
        managers += r->get<AudioManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(first->isPlaying("MainTheme"));

    // Levels 20 and 21 lie on either side of the change from city to countryside music; the "+"
    // track plays on both.
    for (auto [level, track] : {std::pair{20, "BackGroundCity"}, {21, "BackGroundCountrySide"}}) {
        // Silences the previous round's tracks, which could otherwise satisfy the checks below.
        first->StopAllMusic();
        w.prefs().setInt("currentLevel", level);
        first->UnPauseAllInGameMusic();
        EXPECT_TRUE(first->isPlaying(track)) << level;
        EXPECT_TRUE(first->isPlaying("BackGroundCity+"));
    }
}
