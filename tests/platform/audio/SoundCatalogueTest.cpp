/*
 * Checks two things: that the game's own sound files hold just the sounds on the lists here, and
 * that SoundCatalogue::fromJson reads small hand-written descriptions correctly or refuses them.
 * The lists requiredEffects and kMusic are the reference for the first part, where one test covers
 * effects, one covers music and one looks for extra or repeated names. The second part needs no
 * game files and covers lookup, variants and errors. Bad input must end in a std::runtime_error
 * whose text mentions the culprit.
 */
#include "platform/audio/SoundCatalogue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "AudioTestSupport.h"

namespace pb {
namespace {

// Every name the game plays, stops or asks about. Numbered families are
// spelled out, one entry per name a caller can build.
const std::vector<std::string>& requiredEffects() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The list works both ways: a name added here must be in the catalogue, and a catalogue
    // entry on neither list fails the test for extra names.
    static const std::vector<std::string> names = {
        // buttons, menus and results
        "Btn1", "BtnBuy", "BtnChest", "BtnClaim", "BtnDialog", "BtnUpgrade", "LocalAchievement",
        "Star1", "Star2", "Star3", "Victory", "Cheering", "Loose", "Transition1", "Transition2",
        // weapons and abilities
        "Whistle1", "Whistle2", "ToyGun1", "ToyGun2", "ToyGun3", "LaserShot", "FreezeExplosion",
        "Minigun", "Poison", "Ability1", "Ability3", "Ability5", "Ability6", "FreezeAll",
        // hits and destruction
        "BloodSplash1", "BloodSplash2", "BloodSplash3", "BloodSplash4", "BloodSplash5",
        "BloodSplash6", "Explosion", "Explosion1", "Explosion2", "Explosion3", "Explosion4",
        "Explosion5", "Explosion6", "Explosion7", "Explosion8", "Explosion10", "Explosion11",
        "FireExplosion", "Firework", "Firework1", "Firework2", "Destroy1", "Destroy3", "Destroy4",
        "Destroy5", "Impact1", "Impact2", "SchoolImpact1", "SchoolImpact2", "SchoolImpact3",
        "SchoolImpact4", "FireBurning", "FireDeath", "FreezeDeath", "Coin1", "Coin2",
        // enemies
        "LaughEnemyBig1", "LaughEnemyBig2", "LaughEnemyDirector", "LaughEnemyFizik",
        "LaughEnemyFizruk", "LaughEnemyHimichka", "LaughEnemyInformatik", "LaughEnemyKachok",
        "LaughEnemyKarlson", "LaughEnemyStandart1", "LaughEnemyStandart2", "LaughEnemyVeteran",
        "LaughSchoolBoy1", "LaughSchoolBoy2", "LaughSchoolBoyFat", "Director1", "Director2",
        "Director3", "Director4", "Fizik", "Portal1", "Portal2", "Informatik1", "Informatik2",
        "Krasotka1", "Krasotka2", "Krasotka3", "Punch1f", "Punch2f", "Punch3f", "Punch3", "Punch4",
        "Punch8", "Punch9", "Punch10", "Veteran1", "Veteran2",
        // intro film
        "FILM_Bus", "FILM_Class", "FILM_Alarm", "FILM_Balloon", "FILM_Laugh"};
    return names;
}

// Kept apart from the effects because these entries must loop and refer to a track, while effects
// must carry a recipe.
const std::vector<std::string> kMusic = {"MainTheme",
                                         "BackGroundCity",
                                         "BackGroundCity+",
                                         "BackGroundCountrySide",
                                         "BackGroundCountrySide+",
                                         "BackGroundHalloween",
                                         "BackGroundHalloween+"};

// Effects that keep sounding until the game stops them.
const std::set<std::string> kLoopingEffects = {"Director2"};

TEST(SoundCatalogue, HoldsEveryEffectTheGameAsksFor) {
    const auto& cat = test::gameCatalogue();
    for (const auto& name : requiredEffects()) {
        const auto* e = cat.find(name);
        // Ends the test at the first missing name, since the checks below read through the
        // pointer.
        ASSERT_NE(e, nullptr) << name;
        EXPECT_FALSE(e->isMusic) << name;
        EXPECT_TRUE(e->recipe.has_value()) << name;
        EXPECT_EQ(e->loop, kLoopingEffects.count(name) == 1) << name;
        EXPECT_GT(e->volume, 0.0f) << name;
        EXPECT_LE(e->volume, 1.0f) << name;
        EXPECT_GT(e->seconds(), 0.03) << name;
        EXPECT_LT(e->seconds(), 8.0) << name;
    }
}

TEST(SoundCatalogue, TheSevenTracksAreLoopingMusicOfHalfAMinuteToNinetySeconds) {
    const auto& cat = test::gameCatalogue();
    for (const auto& name : kMusic) {
        const auto* e = cat.find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->isMusic) << name;
        EXPECT_TRUE(e->loop) << name;
        // The entry holds only the name of its track, so that name must resolve in the same
        // catalogue.
        EXPECT_NE(cat.track(e->track), nullptr) << name;
        EXPECT_GE(e->seconds(), 30.0) << name;
        EXPECT_LE(e->seconds(), 90.0) << name;
    }
}

TEST(SoundCatalogue, HoldsNothingElseAndNoNameTwice) {
    const auto& cat = test::gameCatalogue();
    std::set<std::string> expected(requiredEffects().begin(), requiredEffects().end());
    expected.insert(kMusic.begin(), kMusic.end());
    std::set<std::string> seen;
    for (const auto& e : cat.entries()) {
        // insert reports false for a name already seen. Lookups by name would not reveal a repeat,
        // because find returns the first entry and hides the second.
        EXPECT_TRUE(seen.insert(e.name).second) << "twice: " << e.name;
        EXPECT_EQ(expected.count(e.name), 1u) << "not asked for by the game: " << e.name;
    }
}

TEST(SoundCatalogue, LookupIsExactAndFirstEntryWins) {
    const auto music = nlohmann::json::parse(R"({"tracks": {}})");
    const auto cat = SoundCatalogue::fromJson(nlohmann::json::parse(R"({"sounds": [
        {"name": "Hit", "volume": 0.3, "recipe": {"layers": [{"wave": "sine", "sustain": 0.1}]}},
        {"name": "Hit", "volume": 0.9, "recipe": {"layers": [{"wave": "saw"}]}}]})"),
                                              music);
    ASSERT_NE(cat.find("Hit"), nullptr);
    // The second Hit is accepted but cannot be reached by name, so the volume is 0.3 and not 0.9.
    EXPECT_FLOAT_EQ(cat.find("Hit")->volume, 0.3f);
    EXPECT_EQ(cat.find("hit"), nullptr);
    EXPECT_EQ(cat.find("Hit "), nullptr);
}

TEST(SoundCatalogue, VariantsShiftPitchAndTimeOfTheirBase) {
    const auto cat = SoundCatalogue::fromJson(nlohmann::json::parse(R"({"sounds": [
        {"name": "A", "recipe": {"layers": [{"wave": "sine", "freq": 400, "attack": 0.1, "sustain": 0.2, "decay": 0.2}]}},
        {"name": "B", "variantOf": "A", "pitch": 1.5, "stretch": 2.0, "seed": 4},
        {"name": "C", "variantOf": "B", "pitch": 2.0}]})"),
                                              nlohmann::json::parse(R"({"tracks": {}})"));
    const auto* b = cat.find("B");
    const auto* c = cat.find("C");
    ASSERT_TRUE(b && c);
    EXPECT_FLOAT_EQ(b->recipe->layers[0].freq, 600.0f);
    // The base lasts 0.1 + 0.2 + 0.2 = 0.5 s, and stretch 2.0 doubles it.
    EXPECT_NEAR(b->seconds(), 1.0, 1e-4);
    // C builds on the already shifted B: 600 Hz times 2.0 is 1200 Hz, where starting from A would
    // give 800 Hz.
    EXPECT_FLOAT_EQ(c->recipe->layers[0].freq, 1200.0f);
    // Shifts must show in the hash; the fuzz test relies on it to tell changed entries from known
    // ones.
    EXPECT_NE(cat.find("A")->hash, b->hash);
    EXPECT_NE(b->hash, c->hash);
}

TEST(SoundCatalogue, MistakesAreReportedWithTheSoundAndField) {
    struct Case {
        const char* json;
        // Text the error message must contain, such as the wrong key, the wrong value or the name
        // of the sound.
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"sounds": [{"name": "X", "recipe": {"layers": [{"wav": "sine"}]}}]})", "wav"},
        {R"({"sounds": [{"name": "X", "recipe": {"layers": [{"wave": "organ"}]}}]})", "organ"},
        {R"({"sounds": [{"name": "X", "recipe": {"layers": []}}]})", "X"},
        {R"({"sounds": [{"name": "X", "variantOf": "Y"}]})", "Y"},
        {R"({"sounds": [{"name": "X", "music": "Nope"}]})", "Nope"},
        {R"({"sounds": [{"name": "X", "recipe": {"layers": [{"decay": -1}]}}]})", "X"},
    };
    for (const auto& c : cases) {
        // Only std::runtime_error is caught. The JSON library's own exceptions do not derive from
        // it, so one that escapes fromJson unconverted fails the test.
        try {
            SoundCatalogue::fromJson(nlohmann::json::parse(c.json),
                                     nlohmann::json::parse(R"({"tracks": {}})"));
            // Does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// A hand-written number out of its field's bounds would make the synthesiser
// run for minutes, divide by zero or reach the mixer as infinity.
TEST(SoundCatalogue, NumbersOutsideTheirBoundsAreRefused) {
    // Each case sets either sound or track and leaves the other null; the loop below fills in a
    // valid counterpart.
    struct Case {
        const char* sound;  // one entry of "sounds"
        const char* track;  // or the body of one track
        const char* mentions;
    };
    // Has no braces of its own, so a case's fragment with its trailing comma can go in front, as
    // in "bpm": 0, followed by the instruments.
    const char* kTrack =
        R"("instruments": {"i": {"layers": [{"wave": "sine"}]}},
           "patterns": {"p": {"instrument": "i", "steps": "C4 . E4 ."}},
           "sections": {"s": ["p"]}, "arrangement": ["s"])";
    // The values go wrong in different ways. 1e38 still fits a float, so only a range check stops
    // it, while 1e39 and 1e300 are beyond what a float can hold. 2.5 and 1.5 stand where a whole
    // number is required. Offset 30 plus sustain 40 makes 70 s, and there the message has to quote
    // the 60-second limit on the total.
    const Case cases[] = {
        {R"({"name": "X", "recipe": {"layers": [{"attack": 1e38}]}})", nullptr, "attack"},
        {R"({"name": "X", "recipe": {"layers": [{"sustain": 100}]}})", nullptr, "sustain"},
        {R"({"name": "X", "recipe": {"layers": [{"freq": -5}]}})", nullptr, "freq"},
        {R"({"name": "X", "recipe": {"layers": [{"train": {"count": 1e9}}]}})", nullptr, "count"},
        {R"({"name": "X", "recipe": {"layers": [{"train": {"count": 2.5}}]}})", nullptr, "count"},
        {R"({"name": "X", "recipe": {"layers": [{"formants": [[800, 1, 0]]}]}})", nullptr, "q"},
        {R"({"name": "X", "recipe": {"layers": [{"arp": [[0.1, 1e300]]}]}})", nullptr, "arp"},
        {R"({"name": "X", "recipe": {"layers": [{"seed": -3}]}})", nullptr, "seed"},
        {R"({"name": "X", "recipe": {"echo": {"delay": 0.1, "count": 1000}, "layers": [{}]}})",
         nullptr, "count"},
        {R"({"name": "X", "recipe": {"layers": [{"offset": 30, "sustain": 40}]}})", nullptr,
         "60 seconds"},
        {R"({"name": "X", "volume": 2, "recipe": {"layers": [{}]}})", nullptr, "volume"},
        {R"({"name": "X", "volume": -1e39, "recipe": {"layers": [{}]}})", nullptr, "volume"},
        {R"({"name": "X", "loop": 1, "recipe": {"layers": [{}]}})", nullptr, "loop"},
        {nullptr, R"("bpm": 0,)", "bpm"},
        {nullptr, R"("bpm": 1e39,)", "bpm"},
        {nullptr, R"("stepsPerBeat": 1e12,)", "stepsPerBeat"},
        {nullptr, R"("seed": 1.5,)", "seed"},
    };
    for (const auto& c : cases) {
        // A track case needs a sound that refers to track T. In a sound case the track is plain
        // kTrack, so the sound is the only thing to refuse.
        std::string sounds =
            c.sound ? c.sound : R"({"name": "Song", "music": "T", "isMusic": true})";
        std::string track = std::string("{") + (c.track ? c.track : "") + kTrack + "}";
        try {
            SoundCatalogue::fromJson(nlohmann::json::parse("{\"sounds\": [" + sounds + "]}"),
                                     nlohmann::json::parse("{\"tracks\": {\"T\": " + track + "}}"));
            ADD_FAILURE() << "accepted: " << sounds << " " << track;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    // Notes beyond the octaves any instrument plays.
    EXPECT_THROW(MusicTrack::noteFrequency("C2147483647"), std::runtime_error);
    // A11 would be 440 Hz doubled seven times, 56320 Hz.
    EXPECT_THROW(MusicTrack::noteFrequency("A11"), std::runtime_error);
    // The minus belongs to the octave: C-1 lies five octaves below C4, at 261.626 / 32 = 8.18 Hz,
    // and is still accepted.
    EXPECT_GT(MusicTrack::noteFrequency("C-1"), 8.0f);
}

}  // namespace
}  // namespace pb
