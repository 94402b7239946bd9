/*
 * Tests the path of a translated text: CSVLoader splits the table into fields, LocalisationSystem
 * keeps one dictionary per language, and TextLocaliserUI writes the looked-up value into a Text.
 * Most cases use a small table written to a temporary folder; the last ones read the real table.
 * The loader's folder, the loaded table and the current language are static, so tests have to
 * reset them. A new table is only seen after Reset, since a loaded one is kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "services/CSVLoader.h"
#include "services/LocalisationSystem.h"
#include "services/TextLocaliserUI.h"

using namespace pb;
namespace fs = std::filesystem;

namespace {

// Climbs from this source file through services and tests to the project root, so it relies on the
// source tree being present where it was compiled.
const fs::path kShippedAssets =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets";

// Each test writes its own table into a fresh folder and points the loader at it.
class LocalisationTest : public ::testing::Test {
  protected:
    // The test's name is part of the folder, so two tests never share a table, and leftovers of an
    // aborted run are removed first. Reset drops whatever an earlier test loaded.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("pb_localisation_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        CSVLoader::setResourceFolder(dir_.string());
        LocalisationSystem::Reset();
        LocalisationSystem::language = LocalisationSystem::Language::English;
    }
    // These settings are static and would leak into the next test, so they are restored even for
    // tests that never changed them.
    void TearDown() override {
        CSVLoader::setResourceFolder("");
        LocalisationSystem::Reset();
        LocalisationSystem::language = LocalisationSystem::Language::English;
        Device::setLanguageOverride(std::nullopt);
        fs::remove_all(dir_);
    }
    // Binary mode keeps line feeds as given; text mode on Windows would add carriage returns,
    // which the parser keeps. The temporary stream closes at the end of the statement, so the file
    // is complete before anyone reads it.
    void writeTable(const std::string& text) {
        std::ofstream(dir_ / "localisation.csv", std::ios::binary) << text;
    }
    // Counts from the last log_.clear(), or from the start of the test if there was none.
    int errors() const {
        int n = 0;
        for (const auto& l : log_.lines())
            n += l.level == Log::Level::Error;
        return n;
    }

    fs::path dir_;
    LogCapture log_;
};

TEST(CSVLoaderSplit, FieldsSplitOutsideQuotesAndLoseTheirQuotes) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    };
    // Commas inside quotes do not split. In the padded case the leading spaces and the opening
    // quote go, but the closing quote is followed by a space and so is not at the field's end:
    // both stay. Runs of quotes at the ends vanish whole, as in the triple-quoted case.
    const std::vector<Case> cases = {
        {R"(KEY,"Hello, world","Привет, мир")", {"KEY", "Hello, world", "Привет, мир"}},
        {R"(KEY,  "padded" ,plain)", {"KEY", "padded\" ", "plain"}},  // only leading spaces go
        {R"("KEY","a","b")", {"KEY", "a", "b"}},
        {R"(KEY,,)", {"KEY", "", ""}},  // empty fields, the last one too
        {"", {""}},
        {R"(KEY,"one, two, three")", {"KEY", "one, two, three"}},
        {R"(KEY,"""quoted""")", {"KEY", "quoted"}},
        {"KEY,text\r", {"KEY", "text\r"}},  // a carriage return stays
    };
    for (const auto& c : cases) {
        // Both splitters face the same table, because they have to stay interchangeable.
        EXPECT_EQ(CSVLoader::SplitLine(c.line), c.fields) << c.line;
        EXPECT_EQ(CSVLoader::SplitLineByScan(c.line), c.fields) << c.line;
    }
}

TEST(CSVLoaderSplit, ScanAgreesWithTheExpressionOnRandomLines) {
    // The fixed seed repeats the same lines on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    // Five of the nine characters are commas or quotes, which makes unbalanced quotes and empty
    // fields frequent.
    const std::string alphabet = "ab ,\"\",\"x";
    for (int n = 0; n < 2000; ++n) {
        std::string line;
        size_t len = rng() % 40;
        for (size_t i = 0; i < len; ++i)
            line += alphabet[rng() % alphabet.size()];
        ASSERT_EQ(CSVLoader::SplitLine(line), CSVLoader::SplitLineByScan(line)) << line;
    }
}

TEST(CSVLoaderSplit, HugeLinesSplitWithoutRunningOutOfStack) {
    std::string line;
    // Commas fall on multiples of 7 and quotes on multiples of 11 that are not also multiples of
    // 7, so index 77 is a comma. A matcher that recurses for each character could exhaust the
    // stack at this length.
    for (int i = 0; i < 200000; ++i)
        line += (i % 7 == 0) ? ',' : (i % 11 == 0 ? '"' : 'a');
    auto fields = CSVLoader::SplitLine(line);
    EXPECT_EQ(fields, CSVLoader::SplitLineByScan(line));
    EXPECT_GT(fields.size(), 1u);
}

TEST_F(LocalisationTest, FirstEntryOfAKeyWinsAndShortLinesAreSkipped) {
    CSVLoader loader;
    // The ru column has index 2, so a line needs three fields to give a Russian text. ONLYEN has
    // two: it enters the English dictionary alone and is not reported as a problem.
    loader.LoadText(
        "\"key\",\"en\",\"ru\"\n"
        "A,\"first\",\"первый\"\n"
        "A,\"second\",\"второй\"\n"
        "ONLYEN,\"english only\"\n"
        "\n");
    auto en = loader.GetDictionaryValues("en");
    auto ru = loader.GetDictionaryValues("ru");
    EXPECT_EQ(en.at("A"), "first");
    EXPECT_EQ(ru.at("A"), "первый");
    EXPECT_EQ(en.at("ONLYEN"), "english only");
    EXPECT_FALSE(ru.contains("ONLYEN"));  // too few fields for the ru column
    // A and ONLYEN: neither the repeated A nor the blank line adds an entry.
    EXPECT_EQ(en.size(), 2u);
    EXPECT_FALSE(loader.ReportProblems());
    EXPECT_EQ(errors(), 0);
}

TEST_F(LocalisationTest, ColumnIsTheFirstHeaderContainingTheIdentifier) {
    CSVLoader loader;
    // Headers match by substring, from left to right: "ru" already matches "ru_old", and "en" is
    // found inside "english". Adding or moving a column can therefore change which one is read.
    loader.LoadText("\"id\",\"ru_old\",\"ru\",\"english\"\nK,\"old\",\"new\",\"text\"");
    EXPECT_EQ(loader.GetDictionaryValues("ru").at("K"), "old");
    EXPECT_EQ(loader.GetDictionaryValues("en").at("K"), "text");
}

TEST_F(LocalisationTest, LooksUpInTheCurrentLanguageAndMissingKeysAreEmpty) {
    writeTable("\"key\",\"en\",\"ru\"\nHELLO,\"Hello, pupil\",\"Привет, ученик\"\n");
    // No explicit load is needed: the first lookup reads the table and sets isInit.
    EXPECT_EQ(LocalisationSystem::GetLocalisedValue("HELLO"), "Hello, pupil");
    EXPECT_TRUE(LocalisationSystem::isInit);
    // Changing the language needs no Reset, as both columns are available after one load.
    LocalisationSystem::language = LocalisationSystem::Language::Russian;
    EXPECT_EQ(LocalisationSystem::GetLocalisedValue("HELLO"), "Привет, ученик");
    EXPECT_EQ(LocalisationSystem::GetLocalisedValue("NOPE"), "");
    EXPECT_EQ(errors(), 0);
}

TEST_F(LocalisationTest, LanguageComesFromTheDeviceAndTheTableLoadsOncePerRun) {
    writeTable("\"key\",\"en\",\"ru\"\nK,\"one\",\"один\"\n");
    struct Case {
        Device::Language device;
        const char* line;
        const char* text;
    };
    // Any device language other than Russian is meant to end in English, which the Other case
    // stands for.
    for (const Case& c : {Case{Device::Language::Russian, "system lang is russian", "один"},
                          Case{Device::Language::English, "system lang is en or another", "one"},
                          Case{Device::Language::Other, "system lang is en or another", "one"}}) {
        Device::setLanguageOverride(c.device);
        log_.clear();
        LocalisationSystem::SetLanguageFromDevice();
        EXPECT_TRUE(log_.contains(c.line));
        EXPECT_EQ(LocalisationSystem::GetLocalisedValue("K"), c.text);
    }
    // A changed file is not read again within the run.
    writeTable("\"key\",\"en\",\"ru\"\nK,\"changed\",\"изменён\"\n");
    // There was no Reset after the rewrite, so the value comes from memory.
    EXPECT_EQ(LocalisationSystem::GetLocalisedValue("K"), "one");
}

TEST_F(LocalisationTest, BadTablesGiveEmptyTextsAndOneErrorLine) {
    struct Case {
        const char* name;
        std::optional<std::string> table;  // nullopt: no file at all
        std::string errorStart;
        std::string enText, ruText;  // what "K" reads as
    };
    // Damage stays local: without a ru column English still reads "yes", and the broken line B
    // does not spoil the entry K before it.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "Cannot read the localisation table ", "", ""},
        {"empty", std::string(), "The localisation table ", "", ""},
        {"no ru column", std::string("\"key\",\"en\"\nK,\"yes\"\n"), "The localisation table ",
         "yes", ""},
        {"no columns", std::string("\n\n\n"), "The localisation table ", "", ""},
        {"broken quoting",
         std::string("\"key\",\"en\",\"ru\"\nK,\"ok\",\"да\"\nB,\"open,x,\"y\"\n"),
         "The localisation table ", "ok", "да"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's table, so that "missing" has no file even if the order of
        // cases changes.
        fs::remove(dir_ / "localisation.csv");
        if (c.table) writeTable(*c.table);
        // Without this the next lookup would answer from the previous case's table.
        LocalisationSystem::Reset();
        log_.clear();
        LocalisationSystem::language = LocalisationSystem::Language::English;
        EXPECT_EQ(LocalisationSystem::GetLocalisedValue("K"), c.enText);
        LocalisationSystem::language = LocalisationSystem::Language::Russian;
        EXPECT_EQ(LocalisationSystem::GetLocalisedValue("K"), c.ruText);
        // Two lookups in two languages still give one error, so it is reported per load and not
        // per lookup.
        ASSERT_EQ(errors(), 1);
        EXPECT_EQ(log_.countPrefix(c.errorStart), 1);
    }
}

TEST_F(LocalisationTest, RandomBytesNeverCrashAndGiveAtMostOneErrorLine) {
    // A fixed seed makes the round number in a failure message enough to rebuild the same bytes.
    std::mt19937 rng(12345);
    const std::string header = "\"key\",\"en\",\"ru\"\n";
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        size_t len = rng() % 3000;
        // Half the rounds keep a good header, so the entry lines get parsed too;
        // the bytes lean towards the characters the parser cares about.
        if (round % 2 == 0) bytes = header;
        for (size_t i = 0; i < len; ++i) {
            // A quote, a comma and a line feed each get one chance in sixteen, besides their small
            // share of the random bytes.
            unsigned r = rng() % 16;
            bytes += r == 0 ? '"' : r == 1 ? ',' : r == 2 ? '\n' : static_cast<char>(rng() % 256);
        }
        writeTable(bytes);
        LocalisationSystem::Reset();
        log_.clear();
        // Each language is asked for a plain key and for up to seven leading bytes of the table
        // itself, so odd or empty keys are tried too. The results are ignored; only the lack of a
        // crash and the error count matter.
        for (auto lang :
             {LocalisationSystem::Language::English, LocalisationSystem::Language::Russian}) {
            LocalisationSystem::language = lang;
            (void)LocalisationSystem::GetLocalisedValue("K");
            (void)LocalisationSystem::GetLocalisedValue(bytes.substr(0, rng() % 8));
        }
        ASSERT_LE(errors(), 1) << "round " << round;
    }
}

TEST_F(LocalisationTest, TextLocaliserShowsItsKeyAndSwitchesOnSetValue) {
    writeTable("\"key\",\"en\",\"ru\"\nNAME,\"Director\",\"Директор\"\nDESC,\"Boss\",\"Босс\"\n");
    Engine engine;
    TextLocaliserUI* scened = nullptr;
    TextLocaliserUI* early = nullptr;
    TextLocaliserUI* bare = nullptr;
    engine.scenes().add("Intro", [&](Scene& s) {
        SceneObject& a = s.create("Name");
        a.add<Text>();
        scened = &a.add<TextLocaliserUI>();
        scened->key = "NAME";
        SceneObject& b = s.create("Description");
        b.add<Text>();
        early = &b.add<TextLocaliserUI>();
        early->key = "NAME";
        // This one has no Text beside it, to test the warning further down.
        bare = &s.create("NoText").add<TextLocaliserUI>();
    });
    // Has to precede the first frame, in which the localisers fill their texts.
    LocalisationSystem::language = LocalisationSystem::Language::Russian;
    engine.loadSceneNow("Intro");
    // The new key must win: the first frame may not bring back the text of NAME.
    early->SetValue("DESC");  // game code sets the key before the first frame
    engine.frame(1.0 / 60);
    EXPECT_EQ(scened->object().get<Text>()->text, "Директор");
    EXPECT_EQ(early->object().get<Text>()->text, "Босс");

    // A missing key blanks the text instead of leaving the old one, and it is no error.
    scened->SetValue("MISSING");
    EXPECT_EQ(scened->object().get<Text>()->text, "");
    EXPECT_EQ(errors(), 0);
    // Two calls, one warning: a component without a Text complains once and not on each change.
    bare->SetValue("NAME");
    bare->SetValue("DESC");
    EXPECT_EQ(log_.countPrefix("TextLocaliserUI on NoText has no Text"), 1);
}

// The table the game ships with.
TEST(ShippedLocalisation, EveryKeyHasBothTextsAndTheTableIsClean) {
    LogCapture log;
    // Reads the table from the source tree, and the static folder is put back as soon as the
    // dictionaries are copied out.
    CSVLoader::setResourceFolder(kShippedAssets.string());
    CSVLoader loader;
    ASSERT_TRUE(loader.LoadCSV());
    auto en = loader.GetDictionaryValues("en");
    auto ru = loader.GetDictionaryValues("ru");
    EXPECT_FALSE(loader.ReportProblems());
    CSVLoader::setResourceFolder("");
    EXPECT_TRUE(log.lines().empty());

    // Builds the full list of expected keys: 2 panels of 5 hints give 10, and 13 enemies with 3
    // parts give 39, 49 in all. A new enemy or hint has to be added here as well as to the table.
    std::vector<std::string> keys;
    for (int panel = 0; panel < 2; ++panel)
        for (int hint = 0; hint < 5; ++hint)
            keys.push_back("TUTOR" + std::to_string(panel) + "_" + std::to_string(hint));
    for (const char* enemy :
         {"EnemyStandart", "SchoolBoy", "EnemyBig", "EnemyHimichka", "EnemyKarlson",
          "EnemyInformatik", "EnemyFizik", "EnemyKachok", "SchoolBoyFat", "EnemyVeteran",
          "EnemyKrasotka", "EnemyFizruk", "EnemyDirector"})
        for (const char* part : {"Name", "Description", "Ability"})
            keys.push_back(std::string(enemy) + part);
    for (const auto& key : keys) {
        ASSERT_TRUE(en.contains(key)) << key;
        ASSERT_TRUE(ru.contains(key)) << key;
        EXPECT_FALSE(en.at(key).empty()) << key;
        EXPECT_FALSE(ru.at(key).empty()) << key;
        EXPECT_NE(en.at(key), ru.at(key)) << key;  // really translated
    }
    // All expected keys were found above, so an equal size leaves no room for an extra one.
    EXPECT_EQ(en.size(), keys.size());  // no stray or duplicated keys

    // Written with line feeds only: the parser keeps carriage returns.
    EXPECT_EQ(loader.csvFile.find('\r'), std::string::npos);
    // A dictionary keeps only the first entry of a key, so repeats have to be sought in the raw
    // lines. SplitLine returns one field even for an empty line, which makes index 0 valid; the
    // header's first field counts as a key too.
    std::istringstream lines(loader.csvFile);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        std::string key = CSVLoader::SplitLine(line)[0];
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
    }
}

}  // namespace

namespace {

TEST(ShippedLocalisation, TheGameFindsItsTableInTheBuiltAssets) {
    LogCapture log;
    CSVLoader::setResourceFolder("");
    // An earlier test may have left its own table loaded, and the lookup would then never reach
    // the shipped one.
    LocalisationSystem::Reset();
    LocalisationSystem::language = LocalisationSystem::Language::Russian;
    EXPECT_EQ(LocalisationSystem::GetLocalisedValue("EnemyDirectorName"), "Директор");
    LocalisationSystem::language = LocalisationSystem::Language::English;
    EXPECT_EQ(LocalisationSystem::GetLocalisedValue("EnemyDirectorName"), "Director");
    EXPECT_TRUE(log.lines().empty());
    // Drops the shipped table, so that a later test loads its own.
    LocalisationSystem::Reset();
}

}  // namespace
