/*
 * Serves typed values from the map values_ and saves changes to an SQLite table behind it. Opening
 * loads the rows into the map, or falls back to a memory store when the file cannot be opened or
 * read. Setters change the map and mark the key in dirty_; commit() writes the marked keys through
 * writeDirty() and clears the marks only once that succeeds. Rows that fail to decode are listed
 * in unreadable_, which load() fills, takeFromCopy() shrinks and writeDirty() skips.
 */
#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/store/SqliteColumns.h"
#include "platform/store/SqliteFile.h"

namespace pb {
namespace {

// The value column has no declared type, so SQLite keeps an integer, a real or a text as it was
// bound. The numbers in type are the positions of the alternatives in PreferenceStore::Value:
// reordering that variant would make existing rows decode as the wrong type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"  // 0 int, 1 float, 2 string
    " value)";

const SqliteFileKind kKind{"preference store", kSchema};

constexpr const char* kInMemory = "progress is kept in memory for this run only";

// A stored value in the type its row names, if it converts to it exactly.
std::optional<PreferenceStore::Value> decode(sqlite3_stmt* st, int typeCol, int valueCol) {
    auto type = int64Column(st, typeCol);
    if (!type) return std::nullopt;
    switch (*type) {
        case 0: {
            auto v = int64Column(st, valueCol);
            // Out-of-range integers are refused, not cut to fit: 3000000000 would otherwise turn
            // into a negative int. The nullopt makes load() list the key as unreadable.
            if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
            return PreferenceStore::Value{static_cast<int>(*v)};
        }
        case 1: {
            auto v = realColumn(st, valueCol);
            // Casting a double beyond the float range is undefined behaviour, so 1e39 is refused
            // here.
            if (!v || std::fabs(*v) > FLT_MAX) return std::nullopt;
            return PreferenceStore::Value{static_cast<float>(*v)};
        }
        case 2: {
            auto v = textColumn(st, valueCol);
            if (!v) return std::nullopt;
            return PreferenceStore::Value{std::move(*v)};
        }
        // An unknown type number, such as 3, makes the row unreadable, so its content is kept and
        // not misread.
        default:
            return std::nullopt;
    }
}

// A key as a log line can show it: quoted, on one line.
std::string quoted(std::string_view key) {
    std::string out = "\"";
    // The cut counts bytes: a key of 41 bytes shows its first 40 and three dots. The cast keeps
    // bytes from 0x80 up, negative where char is signed, from passing for control characters.
    for (char c : key.substr(0, 40))
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out + (key.size() > 40 ? "...\"" : "\"");
}

std::string count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

PreferenceStore::PreferenceStore()
    : saveFailures_("Could not save progress", "Saved progress again") {}

PreferenceStore::~PreferenceStore() {
    // The last commit of a clean exit, and a copy of what it left.
    refreshCopy();
    // Comes after refreshCopy(), which may still write through db_. With a file the connection
    // belongs to file_, so only a memory database is closed here.
    if (!file_ && db_) sqlite3_close_v2(db_);
}

std::unique_ptr<PreferenceStore> PreferenceStore::openMemory() {
    auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore());
    if (sqlite3_open(":memory:", &store->db_) != SQLITE_OK || !runSql(store->db_, kSchema)) {
        // SQLite can hand back a handle even when opening fails, so it is closed after either
        // failure; closing a null handle does nothing.
        sqlite3_close_v2(store->db_);
        store->db_ = nullptr;  // still usable: values live in the map alone
    }
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::openFile(const std::string& path) {
    SqliteFile::Opened opened = SqliteFile::open(path, kKind);
    if (!opened.file) {
        Log::error("Cannot use the preference store " + path + " (" + opened.error + "); " +
                   kInMemory);
        auto store = openMemory();
        if (opened.snapshot) {
            // Another instance plays on this file: this one starts from what
            // that one has saved, and saves nothing itself.
            int keyless = 0;
            std::string error;
            // A load that fails part way may already have filled some keys; clearing them gives an
            // empty start instead of a half-read one.
            if (!store->load(opened.snapshot, keyless, error)) store->values_.clear();
            store->unreadable_.clear();
            sqlite3_close_v2(opened.snapshot);
        }
        return store;
    }
    auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore());
    store->file_ = std::move(opened.file);
    store->db_ = store->file_->db();
    store->path_ = path;
    store->saveFailures_ =
        FailureLog("Could not save progress to " + path, "Saved progress to " + path + " again");
    int keyless = 0;
    std::string error;
    if (!store->load(store->db_, keyless, error)) {
        Log::error("Cannot read the preference store " + path + " (" + error + "); " + kInMemory);
        store->file_.reset();  // closes the file untouched
        // Without this the destructor, which runs on return, would find no file but a non-null db_
        // and close the connection a second time.
        store->db_ = nullptr;
        return openMemory();
    }
    int unreadable = static_cast<int>(store->unreadable_.size()) + keyless;
    if (unreadable > 0) {
        std::string names;
        int listed = 0;
        for (const std::string& key : store->unreadable_) {
            // With five unreadable keys and no keyless row, three are named and the text ends in
            // "and 2 more".
            if (listed == 3) break;
            names += (listed++ ? ", " : "") + quoted(key);
        }
        if (keyless > 0)
            names += (listed ? ", " : "") + count(keyless, "row", "rows") + " without a key";
        else if (static_cast<int>(store->unreadable_.size()) > listed)
            names += " and " + std::to_string(store->unreadable_.size() - listed) + " more";
        // The count and the names are taken before this call because it erases each recovered key
        // from unreadable_. Keyless rows cannot be looked up in the copy: with 2 keys recovered
        // and 1 keyless row, fromCopy is 2 against 3, and the line says the others are left.
        int fromCopy = store->takeFromCopy();
        std::string line = "The preference store " + path + " holds " +
                           count(unreadable, "value", "values") + " that cannot be read (" + names +
                           ")";
        if (fromCopy == unreadable)
            line += "; they were taken from the last good copy";
        else if (fromCopy > 0)
            line += "; " + std::to_string(fromCopy) +
                    " taken from the last good copy, the others are left as stored and read as "
                    "absent";
        else
            line += "; they are left as stored and read as absent";
        Log::error(line);
    }
    // A store just put back from its copy is that copy already.
    store->changedSinceCopy_ = !opened.restored;
    return store;
}

bool PreferenceStore::load(sqlite3* db, int& keyless, std::string& error) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s.st, nullptr);
    // rc carries the results of both prepare and step: a failed prepare skips the loop, and an end
    // other than SQLITE_DONE is an error. Values read before such an error stay in values_, so the
    // caller must discard them.
    while (rc == SQLITE_OK && (rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        auto key = textColumn(s.st, 0);
        if (!key) {
            ++keyless;  // a row nobody can ask for: left as it is
            continue;
        }
        if (auto value = decode(s.st, 1, 2))
            values_[*key] = std::move(*value);
        else
            unreadable_.insert(*key);
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

int PreferenceStore::takeFromCopy() {
    std::string copy = file_ ? file_->goodCopy() : std::string();
    if (copy.empty()) return 0;
    sqlite3* db = nullptr;
    int taken = 0;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        Statement s;
        int rc = sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &s.st,
                                    nullptr);
        // A key found in the copy leaves unreadable_, which is what lets writeDirty() replace its
        // row. The iterator moves on by erase() or by ++it, since erasing invalidates it. A bind
        // or reset error ends the loop, and the remaining keys stay unreadable.
        for (auto it = unreadable_.begin(); rc == SQLITE_OK && it != unreadable_.end();) {
            rc = sqlite3_bind_text(s.st, 1, it->data(), static_cast<int>(it->size()),
                                   SQLITE_TRANSIENT);
            std::optional<Value> value;
            if (rc == SQLITE_OK && sqlite3_step(s.st) == SQLITE_ROW) value = decode(s.st, 0, 1);
            if (rc == SQLITE_OK) rc = sqlite3_reset(s.st);
            if (value) {
                // Written back at the next commit, over the row that could not be read.
                values_[*it] = std::move(*value);
                dirty_.insert(*it);
                it = unreadable_.erase(it);
                ++taken;
            } else {
                ++it;
            }
        }
    }
    sqlite3_close_v2(db);
    return taken;
}

int PreferenceStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    // get_if gives null for another alternative, so a float 2.5 under this key reads as 0; nothing
    // is converted.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
}

float PreferenceStore::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.f;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : 0.f;
}

std::string PreferenceStore::getString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string{};
}

bool PreferenceStore::hasKey(std::string_view key) const {
    // A row that cannot be read still exists: the first-run check must not
    // take its absence for a new installation.
    return values_.find(key) != values_.end() || unreadable_.find(key) != unreadable_.end();
}

bool PreferenceStore::persistent() const {
    return file_ != nullptr;
}

void PreferenceStore::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // An equal value leaves the key unmarked, so setting the same number every frame causes no
        // commit. Values of different types are unequal: int 1 over float 1 replaces it and marks
        // the key.
        if (it->second == v) return;
        it->second = std::move(v);
    } else {
        it = values_.emplace(std::string(key), std::move(v)).first;
    }
    // Each marked key must have an entry in values_, because writeDirty() fetches it with at(),
    // which throws when the key is missing.
    dirty_.insert(it->first);
}

void PreferenceStore::setInt(std::string_view key, int value) {
    set(key, value);
}
void PreferenceStore::setFloat(std::string_view key, float value) {
    set(key, value);
}
void PreferenceStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

int PreferenceStore::addInt(std::string_view key, int delta) {
    // The sum is made in long long because int overflow is undefined: 2147483647 plus 1 gives
    // 2147483648, which the clamp brings back to 2147483647. A key of another type counts as 0 and
    // is replaced by the int.
    long long sum = static_cast<long long>(getInt(key)) + delta;
    int value = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    setInt(key, value);
    return value;
}

void PreferenceStore::deleteAll() {
    values_.clear();
    // Older marks would name keys that values_ no longer holds. Keys set after the clear are
    // marked again and inserted once the rows have been deleted.
    dirty_.clear();
    unreadable_.clear();  // the clear removes their rows too
    clearPending_ = true;
}

bool PreferenceStore::writeDirty(std::string& error) {
    // A transaction left open by a failed try would refuse the next BEGIN.
    if (!sqlite3_get_autocommit(db_) && !runSql(db_, "ROLLBACK", &error)) return false;
    if (!runSql(db_, "BEGIN", &error)) return false;
    // The delete shares a transaction with the inserts: if one of them fails, the rollback brings
    // the old rows back, and clearPending_ stays set for the next try.
    bool ok = !clearPending_ || runSql(db_, "DELETE FROM prefs", &error);
    Statement upsert;
    if (ok)
        ok = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                                "value = excluded.value",
                                -1, &upsert.st, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        if (unreadable_.count(*it)) continue;  // its row stays as it was found
        const Value& v = values_.at(*it);
        sqlite3_stmt* st = upsert.st;
        // SQLITE_STATIC lets SQLite read the key and the text in place, so neither dirty_ nor
        // values_ may change before the step is done.
        int rc = sqlite3_bind_text(st, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
        // index() yields the number decode() switches on: 0 for int, 1 for float, 2 for string.
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, static_cast<int>(v.index()));
        if (rc == SQLITE_OK) {
            if (auto* i = std::get_if<int>(&v))
                rc = sqlite3_bind_int64(st, 3, *i);
            else if (auto* f = std::get_if<float>(&v))
                rc = sqlite3_bind_double(st, 3, *f);
            else {
                const auto& text = std::get<std::string>(v);
                rc = sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()),
                                       SQLITE_STATIC);
            }
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        // A stepped statement refuses new bindings until it is reset, so the next key depends on
        // this.
        if (rc == SQLITE_OK) rc = sqlite3_reset(st);
        ok = rc == SQLITE_OK;
    }
    // Read before the ROLLBACK below, which would replace the connection's message.
    if (!ok && error.empty()) error = sqlite3_errmsg(db_);
    if (ok) ok = runSql(db_, "COMMIT", &error);
    // Some errors make SQLite roll back by itself, and a second ROLLBACK would fail, so it is sent
    // only while the transaction is still open.
    if (!ok && !sqlite3_get_autocommit(db_)) runSql(db_, "ROLLBACK");
    return ok;
}

bool PreferenceStore::commit() {
    if (!hasUncommitted()) return true;
    // A store without a database has nowhere to write: its marks are cleared and the commit counts
    // as done.
    if (db_) {
        std::string error;
        if (!writeDirty(error)) {
            // The values stay in memory and marked, so the next frame tries again.
            saveFailures_.failed(error);
            return false;
        }
        saveFailures_.succeeded();
    }
    dirty_.clear();
    clearPending_ = false;
    changedSinceCopy_ = true;
    return true;
}

void PreferenceStore::refreshCopy() {
    // commit() comes first because it can set changedSinceCopy_, which is tested last. If the
    // commit is refused, the old copy stays as it is.
    if (!commit() || !file_ || !changedSinceCopy_) return;
    // A failed copy leaves the flag set, so the next call tries again even if nothing was written
    // in between.
    if (file_->refreshCopy()) changedSinceCopy_ = false;
}

// Unreadable keys are not listed, though hasKey() reports them; the sorted order is that of the
// map.
std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_)
        out.push_back({k, v});
    return out;
}

PreferenceStore& Prefs::store() {
    if (!store_) {
        // Only reachable when a tool runs game code without a set-up: keep
        // going in memory rather than crash.
        static std::unique_ptr<PreferenceStore> fallback = PreferenceStore::openMemory();
        Log::error("No preference store is set up; using a memory store");
        // Keeping the pointer means later calls skip the error line and share the same values,
        // until use() replaces it.
        store_ = fallback.get();
    }
    return *store_;
}

}  // namespace pb
