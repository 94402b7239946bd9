#pragma once

#include <string>

struct sqlite3;

namespace pb {

// Opening an SQLite file that holds player data, shared by every store of the
// game (preferences, the local game service). A file that fails its check is
// moved aside under a dated name, with one error line saying where it went,
// and the last good copy (or nothing) takes its place; after a clean open a new
// last good copy is written.
struct SqliteOpenResult {
    sqlite3* db = nullptr;  // nullptr: the file could not be opened or written
    std::string error;      // why, when db is nullptr
    bool restored = false;  // a damaged file was replaced by its last good copy
    bool startedFresh = false;
};

SqliteOpenResult openCheckedSqlite(const std::string& path, const std::string& what);

// Runs SQL that returns no rows; logs and returns false on failure.
bool execSql(sqlite3* db, const char* sql);

// "20261223-015501": the date and time part of a moved-aside file's name.
std::string fileTimestamp();

}  // namespace pb

namespace pb {
// Writes path + ".bak" from the open database (after a clean open and load).
void keepBackupOf(sqlite3* db, const std::string& path);
}  // namespace pb
