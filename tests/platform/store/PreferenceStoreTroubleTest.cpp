// The store against what happens to files on a player's device: trouble that
// is not damage, damage, files that are empty or someone else's, rows the
// store did not write, a second copy of the game, a full disk.

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>

#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreFiles.h"
#include "support/SqliteFaults.h"

using pb::LogCapture;
using pb::PreferenceStore;
using pbtest::Fault;
using namespace storetest;

namespace {

std::string copy1(const std::string& file) {
    return file + ".bak";
}
std::string copy2(const std::string& file) {
    return file + ".bak2";
}

// Overwrites the middle of a file: the header survives, the pages do not.
void damage(const std::string& file) {
    std::string bytes = readBytes(file);
    ASSERT_GT(bytes.size(), 200u);
    for (size_t i = 100; i < bytes.size() && i < 3100; ++i)
        bytes[i] = '\x5a';
    writeBytes(file, bytes);
}

// A store as a player leaves it: 219 coins in the file, and a last good copy
// one play behind with 170.
void playerStore(const std::string& file) {
    {
        auto s = PreferenceStore::openFile(file);
        ASSERT_TRUE(s->persistent());
        s->setInt("Coins", 219);
        s->setString("0", "Bought");
    }
    sql(copy1(file), "UPDATE prefs SET value = 170 WHERE key = 'Coins'");
}

// A folder where no file can be made, renamed or removed, while the files in it
// stay writable: by permissions for a normal user, by the immutable attribute
// for root (whom permissions do not stop), where the file system has one.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const fs::path& dir) : dir_(dir) {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, ec);
        if (!ec && !canCreate()) {
            byPermissions_ = true;
            return;
        }
        fs::permissions(dir, fs::perms::owner_all, ec);
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        long flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            byAttribute_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && !canCreate();
        }
        if (fd >= 0) ::close(fd);
    }
    ~ReadOnlyFolder() {
        std::error_code ec;
        if (byPermissions_) fs::permissions(dir_, fs::perms::owner_all, ec);
        int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        long flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~static_cast<long>(FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
    }
    bool active() const { return byPermissions_ || byAttribute_; }

  private:
    bool canCreate() const {
        fs::path probe = dir_ / "probe";
        int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    fs::path dir_;
    bool byPermissions_ = false;
    bool byAttribute_ = false;
};

}  // namespace

// A lock held by another program, a folder where the log cannot be made, a
// full disk, a failing read: none of them is damage. Every file stays as it
// is, the run goes on in memory with one line, and the next start finds all.
TEST(PreferenceStoreTrouble, TroubleThatIsNotDamageLeavesEveryFileAsItIs) {
    struct Case {
        const char* name;
        Fault fault;
        bool lockedByAnotherProgram;
    };
    const Case cases[] = {
        {"locked by another program", Fault::None, true},
        {"read-only folder", Fault::NoNewFiles, false},
        {"full disk", Fault::FullDiskAtOpen, false},
        {"read error", Fault::ReadError, false},
    };
    pbtest::SqliteFaults faults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir(c.name);
        std::string file = dir.file("prefs.sqlite");
        playerStore(file);
        auto before = folderBytes(dir.path);

        sqlite3* holder = nullptr;
        if (c.lockedByAnotherProgram) {
            ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        faults.set(c.fault);
        {
            LogCapture log;
            auto s = PreferenceStore::openFile(file);
            EXPECT_FALSE(s->persistent());
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.countPrefix("Cannot use the preference store " + file + " ("), 1);
            EXPECT_NE(log.lines()[0].text.find("kept in memory"), std::string::npos);
            s->setInt("Coins", 1);  // the run goes on
            EXPECT_TRUE(s->commit());
        }
        faults.set(Fault::None);
        sqlite3_close(holder);

        EXPECT_EQ(folderBytes(dir.path), before);
        LogCapture log;
        auto s = PreferenceStore::openFile(file);
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("Coins"), 219);
        EXPECT_TRUE(log.lines().empty());
    }
}

// The same with a real read-only folder whose files can still be written: a
// healthy file is not overwritten by its copy, and a damaged one that cannot
// be moved aside stays where it is.
TEST(PreferenceStoreTrouble, ReadOnlyFolderKeepsHealthyAndDamagedFilesAsTheyAre) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "healthy");
        TempDir dir(damaged ? "damaged" : "healthy");
        std::string file = dir.file("prefs.sqlite");
        playerStore(file);
        if (damaged) damage(file);
        auto before = folderBytes(dir.path);
        {
            ReadOnlyFolder readOnly(dir.path);
            if (!readOnly.active()) GTEST_SKIP() << "no way to make a read-only folder here";
            LogCapture log;
            auto s = PreferenceStore::openFile(file);
            EXPECT_FALSE(s->persistent());
            EXPECT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.countPrefix("Cannot use the preference store " + file), 1);
        }
        EXPECT_EQ(folderBytes(dir.path), before);
    }
}

// A file with nothing saved is not a new game while a copy holds progress,
// and such a file never replaces that copy.
TEST(PreferenceStoreRestore, EmptyMissingOrForeignFileContinuesFromTheCopy) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"zero bytes", [](const std::string& f) { writeBytes(f, ""); }},
        {"one byte", [](const std::string& f) { writeBytes(f, "x"); }},
        {"another program's database",
         [](const std::string& f) {
             fs::remove(f);
             sql(f, "CREATE TABLE notes(t); INSERT INTO notes VALUES('mine')");
         }},
        {"deleted", [](const std::string& f) { fs::remove(f); }},
        {"the table without rows", [](const std::string& f) { sql(f, "DELETE FROM prefs"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir(c.name);
        std::string file = dir.file("prefs.sqlite");
        {
            auto s = PreferenceStore::openFile(file);
            s->setInt("Coins", 219);
        }
        c.make(file);
        {
            LogCapture log;
            auto s = PreferenceStore::openFile(file);
            EXPECT_TRUE(s->persistent());
            EXPECT_EQ(s->getInt("Coins"), 219);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.countPrefix("The preference store " + file), 1);
            EXPECT_NE(log.lines()[0].text.find("continuing from the last good copy " + copy1(file)),
                      std::string::npos);
            s->setInt("enemiesKilled", 3);
        }
        LogCapture log;
        auto s = PreferenceStore::openFile(file);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(s->getInt("Coins"), 219);
        EXPECT_EQ(s->getInt("enemiesKilled"), 3);
        EXPECT_EQ(rowOnDisk(copy1(file), "Coins"), "integer:219");
    }
    // Someone else's database was moved aside whole, not written into.
    TempDir dir;
    std::string file = dir.file("prefs.sqlite");
    sql(file, "CREATE TABLE notes(t); INSERT INTO notes VALUES('mine')");
    {
        LogCapture log;
        auto s = PreferenceStore::openFile(file);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find("starting a fresh one"), std::string::npos);
    }
    ASSERT_EQ(countNamed(dir.path, "prefs.sqlite.foreign-"), 1);
    for (const auto& e : fs::directory_iterator(dir.path)) {
        if (e.path().filename().string().find(".foreign-") == std::string::npos) continue;
        EXPECT_EQ(rowOnDisk(e.path().string(), "x", "(SELECT t AS value, 'x' AS key FROM notes)"),
                  "text:mine");
    }
}

// Two generations of copies: when the last one is bad too, the one before it
// takes over; when both are, the line says so and does not claim a copy.
TEST(PreferenceStoreRestore, TheOlderCopyTakesOverWhenTheLastOneIsBadToo) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoilCopies;
        int coins;
        const char* said;
    };
    const Case cases[] = {
        {"the last copy is damaged", [](const std::string& f) { damage(copy1(f)); }, 170,
         "continuing from the last good copy "},
        {"the last copy holds nothing",
         [](const std::string& f) { sql(copy1(f), "DELETE FROM prefs"); }, 170,
         "continuing from the last good copy "},
        {"both copies are damaged",
         [](const std::string& f) {
             damage(copy1(f));
             damage(copy2(f));
         },
         0, "no copy holds saved data either; starting a fresh one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir(c.name);
        std::string file = dir.file("prefs.sqlite");
        {
            auto s = PreferenceStore::openFile(file);
            s->setInt("Coins", 170);
        }
        {
            // This run's first copy moves the last run's to the older place.
            auto s = PreferenceStore::openFile(file);
            s->setInt("Coins", 219);
        }
        ASSERT_EQ(rowOnDisk(copy2(file), "Coins"), "integer:170");
        ASSERT_EQ(rowOnDisk(copy1(file), "Coins"), "integer:219");
        damage(file);
        c.spoilCopies(file);

        LogCapture log;
        auto s = PreferenceStore::openFile(file);
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("Coins"), c.coins);
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0].text;
        EXPECT_NE(line.find(" is damaged"), std::string::npos);
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        if (c.coins == 0)
            EXPECT_EQ(line.find("continuing from the last good copy"), std::string::npos);
        else
            EXPECT_NE(line.find(copy2(file)), std::string::npos);
    }
}

// The copy follows every refresh (the game's scene loads) and the clean exit;
// a store with nothing saved never replaces it.
TEST(PreferenceStoreCopy, TheCopyFollowsEachRefreshAndTheCleanExit) {
    TempDir dir;
    std::string file = dir.file("prefs.sqlite");
    {
        auto s = PreferenceStore::openFile(file);
        s->setInt("Coins", 5);
        s->refreshCopy();
        EXPECT_EQ(rowOnDisk(copy1(file), "Coins"), "integer:5");
        s->setInt("Coins", 6);
        EXPECT_TRUE(s->commit());
        EXPECT_EQ(rowOnDisk(copy1(file), "Coins"), "integer:5");  // until the next refresh
        s->deleteAll();
        s->refreshCopy();
        EXPECT_EQ(rowOnDisk(copy1(file), "Coins"), "integer:5");  // nothing saved: kept
        s->setInt("Coins", 7);
    }
    EXPECT_EQ(rowOnDisk(copy1(file), "Coins"), "integer:7");  // the clean exit
    EXPECT_FALSE(fs::exists(copy2(file)));
    {
        auto s = PreferenceStore::openFile(file);
        s->setInt("Coins", 8);
        s->refreshCopy();
        s->setInt("Coins", 9);
        s->refreshCopy();
    }
    // The older copy is what the previous run left; the last one is this run's.
    EXPECT_EQ(rowOnDisk(copy2(file), "Coins"), "integer:7");
    EXPECT_EQ(rowOnDisk(copy1(file), "Coins"), "integer:9");
    EXPECT_EQ(countNamed(dir.path, ".tmp"), 0);
}

// A row the store did not write: a value that converts exactly is read; one
// that does not is taken from the last good copy, or else left as it is.
TEST(PreferenceStoreRows, RowsThatCannotBeReadAreTakenFromTheCopyOrLeftAsTheyAre) {
    struct Case {
        const char* name;
        const char* spoil;
        bool copy;
        int coins;          // read after the open
        size_t lines;       // logged by the open
        const char* after;  // the stored row after adding 3 and a clean exit
    };
    const Case cases[] = {
        {"text that is a number", "UPDATE prefs SET value = '222' WHERE key = 'Coins'", true, 222,
         0, "integer:225"},
        {"a float with no fraction", "UPDATE prefs SET value = 222.0 WHERE key = 'Coins'", true,
         222, 0, "integer:225"},
        {"a blob", "UPDATE prefs SET value = x'01ff' WHERE key = 'Coins'", true, 219, 1,
         "integer:222"},
        {"NULL", "UPDATE prefs SET value = NULL WHERE key = 'Coins'", true, 219, 1, "integer:222"},
        {"2^40", "UPDATE prefs SET value = 1099511627776 WHERE key = 'Coins'", true, 219, 1,
         "integer:222"},
        {"a fraction", "UPDATE prefs SET value = 2.5 WHERE key = 'Coins'", true, 219, 1,
         "integer:222"},
        {"a type the store has not", "UPDATE prefs SET type = 7 WHERE key = 'Coins'", true, 219, 1,
         "integer:222"},
        {"a blob and no copy", "UPDATE prefs SET value = x'01ff' WHERE key = 'Coins'", false, 0, 1,
         "blob:\x01\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir(c.name);
        std::string file = dir.file("prefs.sqlite");
        {
            auto s = PreferenceStore::openFile(file);
            s->setInt("Coins", 219);
            s->setInt("enemiesKilled", 5);
        }
        sql(file, c.spoil);
        if (!c.copy) fs::remove(copy1(file));
        {
            LogCapture log;
            auto s = PreferenceStore::openFile(file);
            EXPECT_TRUE(s->persistent());
            EXPECT_EQ(s->getInt("Coins"), c.coins);
            EXPECT_TRUE(s->hasKey("Coins"));  // a row that cannot be read still exists
            EXPECT_EQ(s->getInt("enemiesKilled"), 5);
            ASSERT_EQ(log.lines().size(), c.lines);
            if (c.lines) {
                EXPECT_EQ(log.countPrefix("The preference store " + file +
                                          " holds 1 value that "
                                          "cannot be read (\"Coins\")"),
                          1);
                EXPECT_NE(log.lines()[0].text.find(c.copy ? "taken from the last good copy"
                                                          : "left as stored"),
                          std::string::npos);
            }
            EXPECT_EQ(s->addInt("Coins", 3), c.coins + 3);
        }
        EXPECT_EQ(rowOnDisk(file, "Coins"), c.after);
    }
}

// A key that is NULL and text that is not UTF-8 pass SQLite's check: the store
// starts, says so once about the key, and goes on saving.
TEST(PreferenceStoreRows, ANullKeyAndTextThatIsNotUtf8AreRead) {
    TempDir dir;
    std::string file = dir.file("prefs.sqlite");
    sql(file,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES(NULL, 0, 1);"
        "INSERT INTO prefs VALUES('Coins', 0, 219);"
        "INSERT INTO prefs VALUES('name', 2, CAST(x'c328ff' AS TEXT));");
    for (int run = 0; run < 2; ++run) {
        LogCapture log;
        auto s = PreferenceStore::openFile(file);
        ASSERT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("Coins"), 219 + run);
        EXPECT_EQ(s->getString("name"), "\xc3\x28\xff");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find("1 row without a key"), std::string::npos);
        s->addInt("Coins", 1);
        EXPECT_TRUE(s->commit());
    }
}

// Tables of another shape pass SQLite's check but would refuse every write:
// they are damage, and the copy takes over.
TEST(PreferenceStoreRestore, TablesOfAnotherShapeAreDamage) {
    struct Case {
        const char* name;
        const char* make;
    };
    const Case cases[] = {
        {"a table without its key",
         "CREATE TABLE prefs(key TEXT, type INTEGER, value); INSERT INTO prefs VALUES('Coins', 0, "
         "5)"},
        {"a view", "CREATE TABLE t(key, type, value); CREATE VIEW prefs AS SELECT * FROM t"},
        {"another column that must be filled",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, owner "
         "TEXT NOT NULL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir(c.name);
        std::string file = dir.file("prefs.sqlite");
        {
            auto s = PreferenceStore::openFile(file);
            s->setInt("Coins", 219);
        }
        fs::remove(file);
        sql(file, c.make);
        {
            LogCapture log;
            auto s = PreferenceStore::openFile(file);
            EXPECT_EQ(s->getInt("Coins"), 219);
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].text.find(" is damaged"), std::string::npos);
            s->setInt("Coins", 300);
            EXPECT_TRUE(s->commit());
        }
        LogCapture log;
        EXPECT_EQ(PreferenceStore::openFile(file)->getInt("Coins"), 300);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(countNamed(dir.path, "prefs.sqlite.damaged-"), 1);
    }
}

// One instance of the game per data folder: a second one says so and plays in
// memory from what the first has saved. A crash leaves no lock behind.
TEST(PreferenceStoreInstances, ASecondInstanceRunsInMemoryAndALockEndsWithItsProcess) {
    TempDir dir;
    std::string file = dir.file("prefs.sqlite");
    {
        auto first = PreferenceStore::openFile(file);
        first->setInt("Coins", 7);
        ASSERT_TRUE(first->commit());
        {
            LogCapture log;
            auto second = PreferenceStore::openFile(file);
            EXPECT_FALSE(second->persistent());
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].text,
                      "Cannot use the preference store " + file +
                          " (another instance of the game is using it); progress is kept in "
                          "memory for this run only");
            EXPECT_EQ(second->getInt("Coins"), 7);
            second->setInt("Coins", 8);
            EXPECT_TRUE(second->commit());
        }
        EXPECT_EQ(rowOnDisk(file, "Coins"), "integer:7");
        first->setInt("Coins", 9);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Holds the lock and dies without a word, as a killed game does.
        auto s = PreferenceStore::openFile(file);
        s->setInt("Coins", 10);
        s->commit();
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    LogCapture log;
    auto s = PreferenceStore::openFile(file);
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("Coins"), 10);
    EXPECT_TRUE(log.lines().empty());
}

// A full disk: one line, not one a frame; the writes wait in memory and reach
// the file once there is room again.
TEST(PreferenceStoreSaving, AFullDiskCostsOneLineAndTheWritesWaitForRoom) {
    TempDir dir;
    std::string file = dir.file("prefs.sqlite");
    pbtest::SqliteFaults faults;
    auto s = PreferenceStore::openFile(file);
    ASSERT_TRUE(s->persistent());
    LogCapture log;
    faults.set(Fault::FullDisk);
    for (int frame = 1; frame <= 1000; ++frame) {
        s->setInt("Coins", frame);
        EXPECT_FALSE(s->commit());
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "Could not save progress to " + file + ": database or disk is full; trying again");
    faults.set(Fault::None);
    EXPECT_TRUE(s->commit());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].level, pb::Log::Level::Info);
    EXPECT_EQ(log.lines()[1].text, "Saved progress to " + file + " again after 1000 failed tries");
    EXPECT_EQ(rowOnDisk(file, "Coins"), "integer:1000");
}

TEST(PreferenceStore, AddIntStopsAtTheEndsOfTheIntRange) {
    struct Case {
        const char* name;
        std::optional<int> start;
        int delta;
        int result;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 3, 3},
        {"plain", 219, 3, 222},
        {"a spend", 219, -19, 200},
        {"up to the top", INT_MAX - 1, 5, INT_MAX},
        {"at the top", INT_MAX, INT_MAX, INT_MAX},
        {"down to the bottom", INT_MIN + 1, -5, INT_MIN},
        {"at the bottom", INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = PreferenceStore::openMemory();
        if (c.start) s->setInt("Coins", *c.start);
        EXPECT_EQ(s->addInt("Coins", c.delta), c.result);
        EXPECT_EQ(s->getInt("Coins"), c.result);
        pb::Prefs::use(s.get());
        EXPECT_EQ(pb::Prefs::addInt("Coins", 0), c.result);
        pb::Prefs::use(nullptr);
    }
}
