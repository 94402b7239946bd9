/*
 * Builds battles from stored preferences and checks what the setup makes of them: stars, scenery,
 * music, the bus, tutorials, and fallbacks for values the game does not have. A test hands keys
 * such as mode, level and bus model to TestWorld::battle, then inspects the scene, the log and the
 * store. School health, the healed flag and the win flag are static in PlayerController, so they
 * outlive a world and are set by the tests that depend on their starting value. The last test also
 * replaces the level table, which must happen before the world that reads it is built.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bus/BusController.h"
#include "levels/LevelTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Paths.h"
#include "platform/engine/Log.h"
#include "services/AudioManager.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::PlayerController;
using pbtest::TestWorld;

TEST(PlayerController, StarRuleFromTheSchoolsHealth) {
    struct Case {
        float left, centre, right;
        bool healed;
        int stars;  // -1: the level's stars stay as they were
        const char* log;
    };
    // Each school with health above zero is worth a star, and being healed takes one away. Health
    // of -0.2 counts as fallen, so {1, 0.4, -0.2} gives 2. With the centre down nothing is
    // written, whatever the sides have. The log line lists right, left, centre, which is why {0,
    // 1, 0.7} reads "0.7 0 1".
    const Case cases[] = {
        {1, 1, 1, false, 3, "3 stars!!!!!!!1 1 1"},
        {0.5f, 0.25f, 1, true, 2, "2 stars!!!!!!!1 0.5 0.25"},  // a second chance costs a star
        {0, 1, 0.7f, false, 2, "2 stars!!!!!!!0.7 0 1"},
        {1, 0.4f, -0.2f, false, 2, "2 stars!!!!!!!-0.2 1 0.4"},
        {0, 0.9f, 0, false, 1, "1 star!!!!!!!0 0 0.9"},
        {1, 0, 1, false, -1, nullptr},
    };
    TestWorld w(TestWorld::battle(
        {{"currentLevel", 7}, {"currentStarsOnLevel7", 1}, {"bestStarsOnLevel7", 2}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log ? c.log : "centre down");
        // The world is shared by the cases, so the stars of the previous case are overwritten. The
        // known 1 also shows whether the centre-down case left the value alone.
        w.prefs().setInt("currentStarsOnLevel7", 1);
        w.log().clear();
        PlayerController::leftHP = c.left;
        PlayerController::centerHP = c.centre;
        PlayerController::rightHP = c.right;
        PlayerController::HealedByWatchingAd = c.healed;
        PlayerController::SetStars();
        EXPECT_EQ(w.prefs().getInt("currentStarsOnLevel7"), c.stars < 0 ? 1 : c.stars);
        if (c.log) {
            EXPECT_TRUE(w.log().contains(c.log));
        }
        // The best only ever grows.
        EXPECT_EQ(w.prefs().getInt("bestStarsOnLevel7"), std::max(2, c.stars));
        // The first case raises the best to 3, which would break the expectation of the later
        // ones.
        w.prefs().setInt("bestStarsOnLevel7", 2);
    }
}

TEST(PlayerController, BackgroundAndMusicFollowTheModeAndLevel) {
    struct Case {
        const char* mode;
        int level;
        int background;
        const char* music;
    };
    // Levels 20 and 21 sit on either side of the change from city to countryside. Deathmatch uses
    // level 3, which would be a city level in campaign, to show that the mode outweighs the level.
    for (Case c : {Case{"Campaign", 20, 0, "BackGroundCity"},
                   Case{"Campaign", 21, 1, "BackGroundCountrySide"},
                   Case{"Deathmatch", 3, 2, "BackGroundHalloween"}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
        TestWorld w(
            TestWorld::battle({{"currentMode", std::string(c.mode)}, {"currentLevel", c.level}}));
        const char* names[] = {"background-city", "background-countryside", "background-night"};
        // The order of names matches Case::background, so i == c.background marks the one scenery
        // that must be active; the other two have to be switched off.
        for (int i = 0; i < 3; ++i) {
            pb::SceneObject* root = nullptr;
            for (auto* r : w.scene().roots())
                if (r->name == names[i]) root = r;
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->findChild("Background")->activeSelf(), i == c.background);
            EXPECT_EQ(root->findChild("Terrain")->activeSelf(), i == c.background);
        }
        auto* audio = pb::AudioManager::instance;
        EXPECT_TRUE(audio->isPlaying(c.music));
        EXPECT_FALSE(audio->isPlaying("MainTheme"));
        bool deathmatch = std::string(c.mode) == "Deathmatch";
        // The second music layer depends on the mode alone: the countryside also plays the city
        // one.
        EXPECT_EQ(audio->isPlaying("BackGroundCity+"), !deathmatch);
        EXPECT_EQ(audio->isPlaying("BackGroundHalloween+"), deathmatch);
        if (deathmatch) {
            for (auto& sound : audio->sounds) {
                if (sound.name == "BackGroundHalloween") {
                    EXPECT_FLOAT_EQ(sound.source->volume, 0.1f);
                }
            }
        }
        // The mode's controls: the energy counter in campaign, missions in deathmatch.
        EXPECT_EQ(w.scene().find("EnergyCounter") != nullptr, !deathmatch);
        EXPECT_EQ(w.scene().find("MissionsButton") != nullptr, deathmatch);
    }
}

TEST(PlayerController, BusChoiceTutorialsAndTheItemsTab) {
    {
        // Level 2 before the sputnik lesson always flies the bomb bus.
        TestWorld w(TestWorld::battle({{"currentLevel", 2}, {"currentModel", 3}}));
        EXPECT_EQ(PlayerController::placedBusIndex, 0);
        EXPECT_NE(w.scene().find("Bus0"), nullptr);
    }
    {
        // The same stored bus 3 as above, now honoured because the lesson is marked as shown.
        TestWorld w(TestWorld::battle(
            {{"currentLevel", 2}, {"currentModel", 3}, {"showedIntroSputnik2", 1}}));
        EXPECT_EQ(PlayerController::placedBusIndex, 3);
        EXPECT_NE(w.scene().find("Bus3"), nullptr);
    }
    float level2TabY = 0;
    {
        TestWorld w(TestWorld::battle({{"currentLevel", 2}}));
        // Kept outside the block as the baseline for level 1, since the world it was measured in
        // is gone by then.
        level2TabY = w.scene().find("TabItems")->transform().localPosition().y;
        EXPECT_FALSE(w.log().contains("PLAYTUTORHOWTOSHOOT"));
    }
    TestWorld w(TestWorld::battle({{"currentLevel", 1}}));
    EXPECT_TRUE(w.log().contains("PLAYTUTORHOWTOSHOOT"));
    EXPECT_NE(w.scene().find("HowToPlay"), nullptr);
    EXPECT_EQ(w.scene().find("NewChallange"), nullptr);
    // Lifted far out of view on the first level.
    EXPECT_GT(w.scene().find("TabItems")->transform().localPosition().y, level2TabY + 5000);
}

namespace {

// Lines of that level, for counting every error a case makes.
int errorLines(TestWorld& w) {
    int n = 0;
    for (const auto& l : w.log().lines())
        n += l.level == pb::Log::Level::Error ? 1 : 0;
    return n;
}

}  // namespace

// Beyond checking the message, each case plays on and dies once, to prove that the replaced value
// gives a working battle and lasts through a reload.
TEST(PlayerController, StoredChoicesTheGameDoesNotHaveFallBackWithOneLineEach) {
    struct Case {
        const char* key;
        pb::PreferenceStore::Value stored;
        const char* line;
        pb::PreferenceStore::Value fallback;
    };
    // Levels go to the nearest end of the range, so 0 becomes 1 and 41 becomes 40, while an
    // unknown bus or mode gets a fixed default. Mode names are case-sensitive: "campaign" is not
    // "Campaign".
    const Case cases[] = {
        {"currentModel", 7, "No bus 7: placing bus 0", 0},
        {"currentModel", -1, "No bus -1: placing bus 0", 0},
        {"currentMode", std::string("campaign"), "Unknown mode \"campaign\": playing Campaign",
         std::string("Campaign")},
        {"currentMode", std::string(), "Unknown mode \"\": playing Campaign",
         std::string("Campaign")},
        {"currentLevel", 0, "No level 0: playing level 1", 1},
        {"currentLevel", 41, "No level 41: playing level 40", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Offline there is no offer of a second chance, so the death below leads straight to the
        // reload.
        TestWorld w(TestWorld::battle({{c.key, c.stored}}, /*offline=*/true));
        EXPECT_EQ(w.log().count(c.line), 1);
        // Together with the count above, this proves that the fallback line is the sole error.
        EXPECT_EQ(errorLines(w), 1);
        // The fallback must be written back, not just used for this battle. Otherwise the reload
        // would read the bad value again and log the line a second time.
        auto stored = w.game().state()["prefs"][c.key]["value"];
        if (auto* i = std::get_if<int>(&c.fallback)) {
            EXPECT_EQ(stored, *i);
        } else {
            EXPECT_EQ(stored, std::get<std::string>(c.fallback));
        }
        // A campaign battle with a bus and a level: enemies come, the camera
        // follows, and a death reloads the level.
        ASSERT_NE(w.scene().findWithTag("BUS"), nullptr);
        w.setStick({1, 0});
        w.step(5);
        EXPECT_GE(w.game().state()["battle"]["campaign"]["ordinarySpawned"], 1);
        float busX = w.tagged("BUS").transform().position().x;
        float cameraX = w.tagged("cameraFollow").transform().position().x;
        // The camera follows the bus within -10 to 5: with the bus at x = 8 it should be near 5.
        // The tolerance of 1 leaves room for its easing.
        EXPECT_NEAR(cameraX, std::clamp(busX, -10.f, 5.f), 1);
        // An ObjectRef turns false once its object is destroyed, which shows that the old scene
        // was really replaced.
        pb::ObjectRef before = &w.tagged("cameraFollow");
        w.on<pb::BusController>("BUS").takeDamage(1e6f);
        w.step(4);
        EXPECT_FALSE(w.log().contains("IF PLAYER LOST DEATHMATCH!!!"));
        EXPECT_FALSE(before) << "the level reloads";
        EXPECT_EQ(w.log().count(c.line), 1) << "the stored fallback holds after the reload";
    }
}

TEST(PlayerController, EachBattleStopsTheMusicOfTheLastOne) {
    struct Battle {
        const char* mode;
        int level;
        std::vector<std::string> music;
    };
    const Battle town{"Campaign", 3, {"BackGroundCity", "BackGroundCity+"}};
    const Battle country{"Campaign", 25, {"BackGroundCountrySide", "BackGroundCity+"}};
    const Battle night{"Deathmatch", 3, {"BackGroundHalloween", "BackGroundHalloween+"}};
    // Town and country share "BackGroundCity+", so going from one to the other must leave that
    // layer playing while the main track changes. The runs with night change both layers.
    const std::pair<Battle, Battle> runs[] = {
        {town, country}, {town, night}, {night, town}, {country, night}};
    for (const auto& [first, next] : runs) {
        SCOPED_TRACE(std::string(first.music[0]) + " then " + next.music[0]);
        TestWorld w(TestWorld::battle(
            {{"currentMode", std::string(first.mode)}, {"currentLevel", first.level}}));
        w.step(0.5);
        // Mode and level are stored before the load, because the new battle reads them as it
        // starts.
        w.prefs().setString("currentMode", next.mode);
        w.prefs().setInt("currentLevel", next.level);
        w.engine().scenes().load("Scene");
        w.step(0.5);
        for (const auto& sound : pb::AudioManager::instance->sounds) {
            // Sound effects may still be ringing out, so only music is compared. That includes
            // tracks neither battle uses, which must be silent.
            if (!sound.isMusic) continue;
            bool chosen =
                std::find(next.music.begin(), next.music.end(), sound.name) != next.music.end();
            EXPECT_EQ(pb::AudioManager::instance->isPlaying(sound.name), chosen) << sound.name;
        }
    }
}

namespace {

namespace fs = std::filesystem;

// The game's assets with the level table rewritten: a folder of links to the
// real files, the table written anew, and the game pointed at it while the
// object lives.
class AssetsWithLevelTable {
  public:
    explicit AssetsWithLevelTable(const std::string& table) {
        fs::path real = pb::assetDir();
        // The process id keeps test processes running side by side out of each other's folder;
        // leftovers under the same name are removed first.
        dir_ = fs::temp_directory_path() / ("parabus-levels-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "data")
                fs::create_symlink(e.path(), dir_ / e.path().filename());
        // The data folder is a real directory and levels.csv is not linked into it. Through a
        // link, the write below would overwrite the shipped table.
        for (const auto& e : fs::directory_iterator(real / "data"))
            if (e.path().filename() != "levels.csv")
                fs::create_symlink(e.path(), dir_ / "data" / e.path().filename());
        // The temporary stream closes at the end of this statement, so the table is complete on
        // disk before anything reads it.
        std::ofstream(dir_ / "data" / "levels.csv") << table;
        // Copied into a string, because setenv may invalidate the pointer that getenv returned.
        if (const char* was = std::getenv("PARABUS_ASSETS")) previous_ = was;
        ::setenv("PARABUS_ASSETS", dir_.c_str(), 1);
        // The asset path and the parsed table are both cached. Without these two resets the game
        // would go on using the real table.
        pb::resetAssetDir();
        pb::LevelTable::clearCache();
    }
    // Puts the environment back as it was, removing the variable if it was not set before, then
    // drops both caches again so that later tests read the real table. Worlds using this table
    // should be gone by then.
    ~AssetsWithLevelTable() {
        if (previous_)
            ::setenv("PARABUS_ASSETS", previous_->c_str(), 1);
        else
            ::unsetenv("PARABUS_ASSETS");
        pb::resetAssetDir();
        pb::LevelTable::clearCache();
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of a destructor. Links
        // are removed without touching the files they point to.
        fs::remove_all(dir_, ec);
    }

  private:
    fs::path dir_;
    std::optional<std::string> previous_;
};

// Starts with one empty field and opens another at each comma, so "a,,b" gives three fields and a
// trailing comma gives an empty last one. Quotes have no special meaning.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> out(1);
    for (char ch : line)
        if (ch == ',')
            out.emplace_back();
        else
            out.back() += ch;
    return out;
}

// The shipped level table with one value of one level's row replaced.
std::string levelTableWith(int level, const std::string& column, const std::string& value) {
    std::ifstream in(pb::assetPath("data/levels.csv"));
    std::string line, out;
    std::vector<std::string> header;
    int row = 0;
    while (std::getline(in, line)) {
        // Blank lines and # lines are copied through and not counted. The first other line is the
        // header, so row 1 is the line after it.
        bool data = !line.empty() && line[0] != '#';
        if (data && header.empty()) {
            header = fieldsOf(line);
        } else if (data && ++row == level) {
            std::vector<std::string> values = fieldsOf(line);
            // An unknown column gives an index equal to the header's size, and at() then throws
            // for a row of the same length instead of writing out of bounds.
            auto at = std::find(header.begin(), header.end(), column) - header.begin();
            values.at(static_cast<size_t>(at)) = value;
            line.clear();
            for (size_t i = 0; i < values.size(); ++i)
                line += (i ? "," : "") + values[i];
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace

TEST(PlayerController, ALevelWhoseRowTheTableRejectsIsNotPlayed) {
    // Level 3 without its last wave would be won at the first step, with 3 stars.
    AssetsWithLevelTable assets(levelTableWith(3, "enemiesInLastWave", "0"));
    // Won is static and an earlier test may have left it true, which would spoil the checks below.
    PlayerController::Won = false;
    {
        TestWorld w(TestWorld::battle({{"currentLevel", 3}}));
        int lines = 0;
        // Only the start and end of the message are compared, leaving the wording between them
        // free.
        for (const auto& l : w.log().lines())
            lines += l.text.starts_with("Level 3 cannot be played: levels.csv, row 3 ") &&
                     l.text.ends_with("every level needs a last wave");
        EXPECT_EQ(lines, 1);
        // Neither a bus nor a wave controller exists, so the rejected level has nothing that could
        // run or be won.
        EXPECT_EQ(w.scene().findWithTag("BUS"), nullptr);
        EXPECT_EQ(w.scene().findWithTag("rushController"), nullptr);
        // The player is taken back to the menu to choose again.
        w.frames(1);
        EXPECT_EQ(w.scene().name(), "Menu");
        EXPECT_FALSE(PlayerController::Won);
        EXPECT_EQ(w.prefs().getInt("currentStarsOnLevel3"), 0);
    }
    // The other rows of the same table play as usual.
    TestWorld w(TestWorld::battle({{"currentLevel", 4}}));
    // A bad row concerns its own level: level 4 from the same file must start without the game
    // asking to quit.
    EXPECT_FALSE(w.engine().quitRequested());
    EXPECT_NE(w.scene().findWithTag("BUS"), nullptr);
    w.step(1);
    EXPECT_FALSE(PlayerController::Won);
    EXPECT_NE(w.scene().findWithTag("rushController"), nullptr);
}
