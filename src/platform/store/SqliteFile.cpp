#include "platform/store/SqliteFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/store/SqliteColumns.h"

namespace fs = std::filesystem;

namespace pb {
namespace {

using TableShape = SqliteFile::TableShape;

// What a look at a file found.
enum class Health {
    Good,      // passes every check and holds saved data
    Empty,     // passes every check and holds nothing (new, zero bytes, no rows)
    Foreign,   // a database, but not one of ours: none of our tables, others instead
    Damaged,   // corrupt, not a database, a failed check or tables of the wrong shape
    Unusable,  // could not be looked at: locked, no access, no space, I/O error...
};

struct Inspection {
    Health health = Health::Good;
    std::string detail;
};

// One line of text, whatever SQLite's check put in it.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    if (text.size() > 160) text = text.substr(0, 157) + "...";
    return text;
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Inspection failure(sqlite3* db, int rc) {
    return {isDamage(rc) ? Health::Damaged : Health::Unusable,
            oneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

void closeDb(sqlite3* db) {
    // _v2: never leaves the handle open, even if a statement were still live.
    if (db) sqlite3_close_v2(db);
}

sqlite3* openRaw(const std::string& path, int flags, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, 200);
    // A connection that only looks must leave the file as it is, even when it
    // is the last to close a write-ahead log; the one the game keeps turns it
    // back on (configure()).
    if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (rc != SQLITE_OK) {
        error = oneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        closeDb(db);
        return nullptr;
    }
    return db;
}

int readColumns(sqlite3* db, const std::string& table,
                std::vector<std::pair<std::string, int>>& out) {
    Statement s;
    int rc =
        sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info(?1)", -1, &s.st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(s.st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        auto name = textColumn(s.st, 0);
        auto pk = int64Column(s.st, 1);
        out.emplace_back(name.value_or(""), static_cast<int>(pk.value_or(-1)));
        rc = SQLITE_OK;
    }
    std::sort(out.begin(), out.end());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The tables the schema makes, as SQLite itself describes them.
std::vector<TableShape> shapeOf(const char* schema) {
    std::vector<TableShape> shape;
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || !runSql(db, schema)) {
        closeDb(db);
        return shape;
    }
    Statement s;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &s.st,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(s.st) == SQLITE_ROW)
            if (auto name = textColumn(s.st, 0)) shape.push_back({*name, {}});
    for (auto& t : shape)
        if (readColumns(db, t.name, t.columns) != SQLITE_OK) shape.clear();
    sqlite3_finalize(s.st);
    s.st = nullptr;
    closeDb(db);
    return shape;
}

Inspection inspect(sqlite3* db, const std::vector<TableShape>& shape) {
    {
        // Every page, and every index against its table: a file where only
        // the key index is torn reads well and then refuses every write. The
        // files are small, so the full check costs next to nothing.
        Statement s;
        int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &s.st, nullptr);
        if (rc != SQLITE_OK) return failure(db, rc);
        rc = sqlite3_step(s.st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure(db, rc);
        auto answer = rc == SQLITE_ROW ? textColumn(s.st, 0) : std::nullopt;
        if (!answer || *answer != "ok")
            return {Health::Damaged, oneLine(answer ? *answer : "its check gave no answer")};
    }
    std::vector<const std::string*> ours;
    for (const TableShape& t : shape) {
        Statement s;
        int rc =
            sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE",
                               -1, &s.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(s.st, 1, t.name.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.st);
        if (rc == SQLITE_DONE) continue;  // made when the file is opened
        if (rc != SQLITE_ROW) return failure(db, rc);
        auto type = textColumn(s.st, 0);
        if (!type || *type != "table")
            return {Health::Damaged, "the name " + t.name + " belongs to a " +
                                         oneLine(type.value_or("strange object")) +
                                         ", not a table"};
        std::vector<std::pair<std::string, int>> columns;
        rc = readColumns(db, t.name, columns);
        if (rc != SQLITE_OK) return failure(db, rc);
        // Writes name their columns and rely on the key: another shape would
        // make every one of them fail.
        if (columns != t.columns)
            return {Health::Damaged, "the table " + t.name + " has other columns or another key"};
        ours.push_back(&t.name);
    }
    if (ours.empty()) {
        Statement s;
        int rc = sqlite3_prepare_v2(db,
                                    "SELECT count(*) FROM sqlite_master WHERE type IN "
                                    "('table', 'view') AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                                    -1, &s.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.st);
        if (rc != SQLITE_ROW) return failure(db, rc);
        return {int64Column(s.st, 0).value_or(0) > 0 ? Health::Foreign : Health::Empty, {}};
    }
    for (const std::string* name : ours) {
        Statement s;
        std::string sql = "SELECT EXISTS (SELECT 1 FROM \"" + *name + "\")";
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.st);
        if (rc != SQLITE_ROW) return failure(db, rc);
        if (int64Column(s.st, 0).value_or(0) != 0) return {Health::Good, {}};
    }
    return {Health::Empty, {}};
}

Inspection inspectFile(const std::string& path, const std::vector<TableShape>& shape) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return {Health::Unusable, "missing"};
    std::string error;
    sqlite3* db = openRaw(path, SQLITE_OPEN_READONLY, error);
    if (!db) return {Health::Unusable, error};
    Inspection found = inspect(db, shape);
    closeDb(db);
    return found;
}

// The working connection: write-ahead log (a commit appends to the log, and a
// crash loses at most the commit in flight), synced at checkpoints, and the
// tables made if they are missing.
bool configure(sqlite3* db, const char* schema, std::string& error) {
    {
        Statement s;
        int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &s.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.st);
        // The answer is the mode in force; a file system without shared memory
        // keeps the rollback journal, which is just as safe.
        if (rc != SQLITE_ROW) {
            error = oneLine(sqlite3_errmsg(db));
            return false;
        }
    }
    if (!runSql(db, "PRAGMA synchronous=NORMAL", &error) || !runSql(db, schema, &error))
        return false;
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (rc != SQLITE_OK) {
        error = oneLine(sqlite3_errstr(rc));
        return false;
    }
    return true;
}

bool syncFile(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        error = "cannot write " + path + " to the disk: " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Makes renames in the folder last through a power cut; some file systems
// cannot sync a folder, which costs nothing but that.
void syncFolderOf(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool existsQuiet(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// What a look at a file left that was not there before it: an empty log and
// the index of the log. Neither holds anything, and a file that is only
// looked at must be left as it was found.
void tidyAfterLook(const std::string& path, bool hadWal, bool hadShm) {
    std::error_code ec;
    if (!hadWal && fs::file_size(path + "-wal", ec) == 0 && !ec) fs::remove(path + "-wal", ec);
    if (!hadShm) fs::remove(path + "-shm", ec);
}

// A name no file has yet: base, then base-2, base-3...
std::string freeName(const std::string& base) {
    std::string name = base;
    for (int i = 2;
         existsQuiet(name) || existsQuiet(name + "-wal") || existsQuiet(name + "-journal"); ++i)
        name = base + "-" + std::to_string(i);
    return name;
}

// Moves the file and its logs to a dated name beside it, or moves nothing.
// The logs go with their file, so that no database ever meets a log that is
// not its own. Returns the new name, or "" with the reason in `error`.
std::string moveAside(const std::string& path, const std::string& tag, std::string& error) {
    std::string aside = freeName(path + "." + tag + "-" + fileTimestamp());
    std::vector<std::pair<std::string, std::string>> moved;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::string from = path + suffix, to = aside + suffix;
        if (!existsQuiet(from)) continue;
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            error = "cannot move " + from + " aside: " + ec.message();
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                fs::rename(it->second, it->first, ec);
            return {};
        }
        moved.emplace_back(from, to);
    }
    // The shared-memory index of the log is rebuilt from the log itself.
    std::error_code ec;
    fs::remove(path + "-shm", ec);
    syncFolderOf(path);
    return aside;
}

// Copies `copy` into the (free) place of `path`: beside it first, then renamed,
// so the place never holds half a copy.
bool restoreCopy(const std::string& copy, const std::string& path, std::string& error) {
    std::string tmp = path + ".restore.tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    if (existsQuiet(path)) {
        error = path + " is in the way";
        return false;
    }
    fs::copy_file(copy, tmp, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + copy + ": " + ec.message();
    } else if (syncFile(tmp, error)) {
        fs::rename(tmp, path, ec);
        if (!ec) {
            syncFolderOf(path);
            return true;
        }
        error = "cannot rename " + tmp + ": " + ec.message();
    }
    fs::remove(tmp, ec);
    return false;
}

struct CopySearch {
    std::string good;       // the newest copy with saved data
    bool anyFound = false;  // some copy file exists, good or not
};

CopySearch findCopy(const std::string& path, const std::vector<TableShape>& shape) {
    CopySearch found;
    for (int generation : {1, 2}) {
        std::string copy = SqliteFile::copyPath(path, generation);
        if (!existsQuiet(copy)) continue;
        found.anyFound = true;
        if (inspectFile(copy, shape).health == Health::Good) {
            found.good = copy;
            break;
        }
    }
    return found;
}

// What another instance's file holds, read-only, for a look at the data.
sqlite3* openSnapshot(const std::string& path, const std::vector<TableShape>& shape) {
    if (!existsQuiet(path)) return nullptr;
    std::string error;
    sqlite3* db = openRaw(path, SQLITE_OPEN_READONLY, error);
    if (!db) return nullptr;
    Health health = inspect(db, shape).health;
    if (health == Health::Good) return db;
    closeDb(db);
    return nullptr;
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

bool runSql(sqlite3* db, const char* sql, std::string* error) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK && error) *error = oneLine(err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

std::string SqliteFile::copyPath(const std::string& path, int generation) {
    return generation <= 1 ? path + ".bak" : path + ".bak" + std::to_string(generation);
}

SqliteFile::SqliteFile(std::string path, InstanceLock lock, std::vector<TableShape> shape,
                       std::string what)
    : path_(std::move(path)),
      lock_(std::move(lock)),
      shape_(std::move(shape)),
      copyFailures_("Could not keep the last good copy of the " + what + " " + path_,
                    "Kept the last good copy of the " + what + " " + path_ + " again") {}

SqliteFile::~SqliteFile() {
    closeDb(db_);
    // The lock goes last, with the members.
}

SqliteFile::Opened SqliteFile::open(const std::string& path, const SqliteFileKind& kind) {
    Opened r;
    std::vector<TableShape> shape = shapeOf(kind.schema);
    if (shape.empty()) {
        r.error = "its tables cannot be made";
        return r;
    }
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            r.error = "cannot make the folder " + dir.string() + ": " + ec.message();
            return r;
        }
    }
    InstanceLock lock(path + ".lock");
    if (lock.state() == InstanceLock::State::HeldElsewhere) {
        r.error = "another instance of the game is using it";
        r.snapshot = openSnapshot(path, shape);
        return r;
    }
    if (lock.state() != InstanceLock::State::Held) {
        r.error = lock.error();
        return r;
    }
    // Left by a run that ended while writing a copy: never needed by anyone.
    fs::remove(path + ".bak.tmp", ec);
    fs::remove(path + ".restore.tmp", ec);

    std::unique_ptr<SqliteFile> file(new SqliteFile(path, std::move(lock), shape, kind.what));
    const std::string name = "The " + kind.what + " " + path;
    std::string error;
    sqlite3* db = nullptr;
    bool missing = !existsQuiet(path);
    const bool hadWal = existsQuiet(path + "-wal"), hadShm = existsQuiet(path + "-shm");
    Inspection found{Health::Empty, {}};
    if (!missing) {
        db = openRaw(path, SQLITE_OPEN_READWRITE, error);
        if (!db) {
            tidyAfterLook(path, hadWal, hadShm);
            r.error = error;
            return r;
        }
        found = inspect(db, shape);
        if (found.health == Health::Unusable) {
            closeDb(db);
            tidyAfterLook(path, hadWal, hadShm);
            r.error = found.detail;
            return r;
        }
    }

    if (found.health != Health::Good) {
        CopySearch copies = findCopy(path, shape);
        bool keep = !missing && found.health == Health::Empty && copies.good.empty();
        if (!keep) {
            // The file (or what is left of it) makes way for a copy or a fresh file.
            closeDb(db);
            db = nullptr;
            if (!missing) tidyAfterLook(path, hadWal, hadShm);
            std::string what;
            const char* tag = "missing";
            switch (found.health) {
                case Health::Damaged:
                    what = " is damaged (" + found.detail + ")";
                    tag = "damaged";
                    break;
                case Health::Foreign:
                    what = " is not a file of the game (it holds other tables)";
                    tag = "foreign";
                    break;
                default:
                    what = missing ? " is missing" : " holds nothing saved";
                    tag = missing ? "missing" : "empty";
                    break;
            }
            std::string line = name + what;
            std::string aside = moveAside(path, tag, error);
            if (aside.empty()) {
                r.error = "it" + what + " and " + error;
                return r;
            }
            if (!missing) line += "; it was moved to " + aside;
            if (!copies.good.empty()) {
                if (!restoreCopy(copies.good, path, error)) {
                    r.error = "it" + what + (missing ? "" : " and was moved to " + aside) +
                              ", but the last good copy could not take its place: " + error;
                    return r;
                }
                r.restored = true;
                line += "; continuing from the last good copy " + copies.good;
            } else {
                line += copies.anyFound ? "; no copy holds saved data either; starting a fresh one"
                                        : "; starting a fresh one";
            }
            // A file that was never there and has no copies is a first start.
            if (!missing || copies.anyFound) Log::error(line);
            db = openRaw(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
            if (!db) {
                r.error = error;
                return r;
            }
        }
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        closeDb(db);
        r.error = "the file is read-only";
        return r;
    }
    if (!configure(db, kind.schema, error)) {
        closeDb(db);
        r.error = error;
        return r;
    }
    file->db_ = db;
    r.file = std::move(file);
    return r;
}

std::string SqliteFile::goodCopy() const {
    return findCopy(path_, shape_).good;
}

bool SqliteFile::refreshCopy() {
    if (!db_) return false;
    std::string tmp = path_ + ".bak.tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    std::string error;
    auto fail = [&](const std::string& why) {
        fs::remove(tmp, ec);
        copyFailures_.failed(why);
        return false;
    };
    {
        // VACUUM INTO writes a compact, consistent copy of what is committed.
        Statement s;
        int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &s.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(s.st, 1, tmp.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.st);
        if (rc != SQLITE_DONE) return fail(oneLine(sqlite3_errmsg(db_)));
    }
    if (!syncFile(tmp, error)) return fail(error);
    Inspection written = inspectFile(tmp, shape_);
    if (written.health == Health::Empty) {
        // Nothing saved yet: such a copy would only ever replace a better one.
        fs::remove(tmp, ec);
        copyFailures_.succeeded();
        return true;
    }
    if (written.health != Health::Good)
        return fail("the new copy does not pass its check (" + written.detail + ")");
    std::string last = copyPath(path_, 1);
    if (!rotated_) {
        // This run's first copy: the previous run's becomes the older one, if
        // it is worth keeping (a bad one never takes the older one's place).
        if (inspectFile(last, shape_).health == Health::Good) {
            fs::rename(last, copyPath(path_, 2), ec);
            if (ec) return fail("cannot keep the older copy: " + ec.message());
        }
        rotated_ = true;
    }
    fs::rename(tmp, last, ec);
    if (ec) return fail("cannot rename " + tmp + ": " + ec.message());
    syncFolderOf(path_);
    copyFailures_.succeeded();
    return true;
}

}  // namespace pb
