#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/store/FailureLog.h"
#include "platform/store/InstanceLock.h"

struct sqlite3;

namespace pb {

// What a file of player data is: shared by every store of the game (the
// preferences, the local game service).
struct SqliteFileKind {
    std::string what;    // "preference store": how every line names the file
    const char* schema;  // the CREATE TABLE IF NOT EXISTS statements of its tables
};

// One file of player data, opened with care for what can happen to a file on a
// phone, and its last good copies.
//
// Only real damage is damage: SQLite saying the file is corrupt or not a
// database, its check answering anything but "ok", or tables of the wrong
// shape. A damaged file is moved aside under a dated name and the newest copy
// that holds saved data takes its place. A file that is empty, missing or
// someone else's is not a new game when a copy holds saved data: the copy takes
// its place too. Anything else (a lock held by another program, a read-only
// folder, a full disk, an I/O error) is not damage: every file is left as it
// is and the caller keeps its data in memory for the run.
//
// Each file is held by one process at a time through a lock file beside it
// (path + ".lock"); a second instance is told so and gets a read-only look at
// the data instead.
//
// Two generations of copies are kept: path + ".bak", refreshed at the caller's
// save points, and path + ".bak2", the copy the previous run left. A copy is
// written beside, checked, and only then renamed into place, and a file with
// nothing saved never replaces a copy.
class SqliteFile {
  public:
    struct Opened {
        std::unique_ptr<SqliteFile> file;  // nullptr: keep the data in memory
        std::string error;                 // why, when there is no file
        // Another instance holds the file: a read-only connection to load its
        // data from (nullptr if it cannot be read). The caller closes it.
        sqlite3* snapshot = nullptr;
        bool restored = false;  // the data comes from a copy
    };

    // At most one log line: what was wrong with the file and where the data
    // comes from now. When there is no file, the caller says so in its line.
    static Opened open(const std::string& path, const SqliteFileKind& kind);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* db() const { return db_; }
    const std::string& path() const { return path_; }

    // Writes a new last good copy of the committed file (see above); false
    // when that failed, which is logged at most once a minute.
    bool refreshCopy();
    // The newest copy that passes every check and holds saved data; empty if
    // there is none.
    std::string goodCopy() const;

    // path + ".bak" (generation 1), path + ".bak2" (generation 2).
    static std::string copyPath(const std::string& path, int generation);

    // The shape a table must have: its columns and which of them make the
    // primary key, in order.
    struct TableShape {
        std::string name;
        std::vector<std::pair<std::string, int>> columns;  // name, position in the key (0: none)
    };

  private:
    SqliteFile(std::string path, InstanceLock lock, std::vector<TableShape> shape,
               std::string what);

    std::string path_;
    InstanceLock lock_;
    std::vector<TableShape> shape_;
    sqlite3* db_ = nullptr;
    bool rotated_ = false;  // this run's first copy has moved the last one to generation 2
    FailureLog copyFailures_;
};

// Runs SQL that returns no rows; false (and the reason in `error`) on failure.
bool runSql(sqlite3* db, const char* sql, std::string* error = nullptr);

// "20261223-015501": the date and time part of a moved-aside file's name.
std::string fileTimestamp();

}  // namespace pb
