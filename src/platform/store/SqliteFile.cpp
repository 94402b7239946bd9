#include "platform/store/SqliteFile.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace pb {
namespace {

// quick_check reads every page, which is what catches a torn or overwritten file.
bool fileLooksHealthy(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    return ok;
}

sqlite3* openRaw(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 200);
    return db;
}

void removeSidecars(const std::string& path) {
    std::error_code ec;
    fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);
}

void writeBackup(sqlite3* db, const std::string& path) {
    // VACUUM INTO makes a compact, consistent copy; written beside the target
    // and renamed, so a crash mid-way never leaves a half copy as the backup.
    std::string tmp = path + ".bak.tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(st, 1, tmp.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        Log::error("Could not write the backup copy " + tmp + ": " + sqlite3_errmsg(db));
        fs::remove(tmp, ec);
        return;
    }
    fs::rename(tmp, path + ".bak", ec);
    if (ec) Log::error("Could not keep the backup copy " + path + ".bak: " + ec.message());
}

}  // namespace

std::string fileTimestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool execSql(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::error(std::string("SQLite: ") + (err ? err : "unknown error") + " in: " + sql);
        sqlite3_free(err);
        return false;
    }
    return true;
}

SqliteOpenResult openCheckedSqlite(const std::string& path, const std::string& what) {
    SqliteOpenResult r;
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    if (!dir.empty() && !fs::exists(dir, ec)) fs::create_directories(dir, ec);

    std::string error;
    sqlite3* db = openRaw(path, error);
    if (db && !fileLooksHealthy(db)) {
        sqlite3_close(db);
        db = nullptr;
        std::string aside = path + ".damaged-" + fileTimestamp();
        fs::rename(path, aside, ec);
        removeSidecars(path);
        std::string backup = path + ".bak";
        bool haveBackup = fs::exists(backup, ec);
        if (haveBackup) fs::copy_file(backup, path, fs::copy_options::overwrite_existing, ec);
        Log::error("The " + what + " " + path + " is damaged; it was moved to " + aside +
                   (haveBackup && !ec ? "; continuing from the last good copy " + backup
                                      : "; starting a fresh one"));
        r.restored = haveBackup && !ec;
        r.startedFresh = !r.restored;
        db = openRaw(path, error);
        if (db && !fileLooksHealthy(db)) {
            // The backup was bad too: nothing left to save, start fresh.
            sqlite3_close(db);
            fs::remove(path, ec);
            removeSidecars(path);
            r.restored = false;
            r.startedFresh = true;
            db = openRaw(path, error);
        }
    }
    if (!db) {
        r.error = error.empty() ? "cannot open" : error;
        return r;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        r.error = "the file is read-only";
        return r;
    }
    execSql(db, "PRAGMA journal_mode=WAL");
    execSql(db, "PRAGMA synchronous=NORMAL");
    r.db = db;
    return r;
}

void keepBackupOf(sqlite3* db, const std::string& path) {
    writeBackup(db, path);
}

}  // namespace pb
