/*
 * Checks the preference store on real SQLite files: typed values, when writes reach the disk, and
 * what happens when the file is damaged or its place unusable. Values set on a store can be read
 * back at once but wait in memory until commit or until the store is destroyed. The tests
 * therefore close a store by leaving its scope and then open the file again, or look at it through
 * a second connection.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"

namespace fs = std::filesystem;
using pb::PreferenceStore;

namespace {

// A fresh folder per test, removed afterwards.
struct TempDir {
    fs::path path;
    // The path includes the test's name, so a test makes one of these at a time: a second would
    // empty the first one's folder.
    TempDir() {
        path =
            fs::temp_directory_path() /
            ("parabus-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

// Counts the stored keys through a separate read-only connection, which sees committed rows and
// not what a store still holds in memory. A missing table or unreadable file gives -1, so a 0
// means the table exists and is empty.
int rowsOnDisk(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

}  // namespace

TEST(PreferenceStore, TypedValuesAbsentDefaultsAndTypesSurviveReopen) {
    TempDir dir;
    std::string file = dir.file("prefs.sqlite");
    {
        auto s = PreferenceStore::openFile(file);
        ASSERT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("Coins"), 0);
        EXPECT_EQ(s->getFloat("C1value"), 0.f);
        EXPECT_EQ(s->getString("currentMode"), "");
        EXPECT_FALSE(s->hasKey("Coins"));
        s->setInt("Coins", 100);
        s->setFloat("C1value", 2.5f);
        s->setString("currentMode", "Campaign");
        s->setString("0", "Bought");
        s->setInt("0currentAlteration", 0);  // zero is still a key that exists
        EXPECT_TRUE(s->commit());
    }
    // The first store was destroyed at the end of its block, so these values come from the file.
    auto s = PreferenceStore::openFile(file);
    EXPECT_EQ(s->getInt("Coins"), 100);
    EXPECT_EQ(s->getFloat("C1value"), 2.5f);
    EXPECT_EQ(s->getString("currentMode"), "Campaign");
    EXPECT_TRUE(s->hasKey("0currentAlteration"));
    // A key read as another type reads as absent; keys are case-sensitive.
    EXPECT_EQ(s->getString("Coins"), "");
    // The key differs from \"Coins\" only in its first letter, so it reads as absent and gives the
    // default 0.
    EXPECT_EQ(s->getInt("coins"), 0);
    ASSERT_EQ(s->entries().size(), 5u);
    // The type tells the two similar keys apart: \"0\" holds a string, while
    // \"0currentAlteration\", which follows it, holds an int.
    EXPECT_EQ(s->entries()[0].type(), PreferenceStore::Type::String);  // "0" sorts first
}

TEST(PreferenceStore, WritesOfAFrameReachTheDiskOnlyAtCommitAndClearAllToo) {
    TempDir dir;
    std::string file = dir.file("prefs.sqlite");
    auto s = PreferenceStore::openFile(file);
    s->setInt("Coins", 1);
    s->setInt("enemiesKilled", 2);
    EXPECT_EQ(s->getInt("Coins"), 1);  // readable at once
    // The table is there from the open, but the two keys are still waiting for the commit.
    EXPECT_EQ(rowsOnDisk(file), 0);
    s->commit();
    EXPECT_EQ(rowsOnDisk(file), 2);
    // Clearing waits for the commit like any write, and order counts: the key set afterwards
    // survives, so 2 rows become 1.
    s->deleteAll();
    s->setInt("FirstTime10", 1);
    EXPECT_FALSE(s->hasKey("Coins"));
    s->commit();
    EXPECT_EQ(rowsOnDisk(file), 1);
}

TEST(PreferenceStore, DamagedFileIsMovedAsideAndTheLastGoodCopyTakesOver) {
    TempDir dir;
    std::string file = dir.file("prefs.sqlite");
    {
        auto s = PreferenceStore::openFile(file);
        s->setInt("Coins", 250);
        s->commit();
    }
    {
        auto s = PreferenceStore::openFile(file);
        EXPECT_EQ(s->getInt("Coins"), 250);
        // There is no commit here on purpose: the value 260 tests what the store does as it is
        // destroyed. Finding 250 later would mean that the copy was one step behind.
        s->setInt("Coins", 260);  // a clean exit commits it and copies the result
    }
    // Overwrite the middle of the file: the header survives, the pages do not.
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // An SQLite header takes the first 100 bytes, so the file still looks like a database
        // while bytes 100 to 3099 are junk.
        f.seekp(100);
        std::string junk(3000, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // A write-ahead log left beside the file could supply good pages and hide the damage. Removing
    // one that isn't there does no harm.
    fs::remove(file + "-wal");
    pb::LogCapture log;
    auto s = PreferenceStore::openFile(file);
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("Coins"), 260);  // the copy made at the last clean exit
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, pb::Log::Level::Error);
    EXPECT_NE(log.lines()[0].text.find("damaged"), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find(".damaged-"), std::string::npos);
    // Counts names that begin with the mark, so the damaged file must keep its own name in front.
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir.path))
        aside += e.path().filename().string().find("prefs.sqlite.damaged-") == 0;
    EXPECT_EQ(aside, 1);
}

TEST(PreferenceStore, GarbageWithoutBackupStartsFreshAndUnwritablePlaceFallsBackToMemory) {
    TempDir dir;
    std::string file = dir.file("prefs.sqlite");
    // The text is no database and has no copy beside it, so the store must start empty, yet still
    // save to disk.
    std::ofstream(file) << "this is not a database at all, just some text that was left here";
    {
        pb::LogCapture log;
        auto s = PreferenceStore::openFile(file);
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->entries().size(), 0u);
        EXPECT_TRUE(log.countPrefix("The preference store") == 1);
    }
    pb::LogCapture log;
    // A folder that cannot be created (its parent is a file).
    auto s = PreferenceStore::openFile(dir.file("prefs.sqlite") + std::string("/sub/prefs.sqlite"));
    EXPECT_FALSE(s->persistent());
    s->setInt("Coins", 5);  // the game goes on in memory
    EXPECT_EQ(s->getInt("Coins"), 5);
    // A commit succeeds in memory too, so callers need no special case for a store that can't
    // save.
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(log.countPrefix("Cannot use the preference store"), 1);
}
