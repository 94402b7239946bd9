#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>

#include "platform/engine/Log.h"
#include "platform/store/SqliteFile.h"

namespace pb {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"  // 0 int, 1 float, 2 string
    " value)";

}  // namespace

PreferenceStore::~PreferenceStore() {
    if (db_) {
        commit();
        sqlite3_close(db_);
    }
}

std::unique_ptr<PreferenceStore> PreferenceStore::openMemory() {
    auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore());
    if (sqlite3_open(":memory:", &store->db_) != SQLITE_OK || !execSql(store->db_, kSchema)) {
        sqlite3_close(store->db_);
        store->db_ = nullptr;  // still usable: values live in the map alone
    }
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::openFile(const std::string& path) {
    SqliteOpenResult opened = openCheckedSqlite(path, "preference store");
    if (!opened.db) {
        Log::error("Cannot use the preference store " + path + " (" + opened.error +
                   "); progress is kept in memory for this run only");
        return openMemory();
    }
    auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore());
    store->db_ = opened.db;
    store->path_ = path;
    if (!execSql(store->db_, kSchema) || !store->load()) {
        Log::error("Cannot read the preference store " + path +
                   "; progress is kept in memory for this run only");
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        store->path_.clear();
        return openMemory();
    }
    keepBackupOf(store->db_, path);
    return store;
}

bool PreferenceStore::load() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) !=
        SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        switch (sqlite3_column_int(st, 1)) {
            case 0:
                values_[key] = static_cast<int>(sqlite3_column_int64(st, 2));
                break;
            case 1:
                values_[key] = static_cast<float>(sqlite3_column_double(st, 2));
                break;
            default: {
                const unsigned char* text = sqlite3_column_text(st, 2);
                values_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
                break;
            }
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

int PreferenceStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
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
    return values_.find(key) != values_.end();
}

void PreferenceStore::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == v) return;
        it->second = std::move(v);
    } else {
        it = values_.emplace(std::string(key), std::move(v)).first;
    }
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

void PreferenceStore::deleteAll() {
    values_.clear();
    dirty_.clear();
    clearPending_ = true;
}

bool PreferenceStore::commit() {
    if (!hasUncommitted()) return true;
    if (!db_) {
        dirty_.clear();
        clearPending_ = false;
        return true;
    }
    sqlite3_stmt* upsert = nullptr;
    bool ok = execSql(db_, "BEGIN");
    if (ok && clearPending_) ok = execSql(db_, "DELETE FROM prefs");
    if (ok)
        ok = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs(key, type, value) VALUES(?, ?, ?) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                                "value = excluded.value",
                                -1, &upsert, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const Value& v = values_.at(*it);
        sqlite3_bind_text(upsert, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, static_cast<int>(v.index()));
        if (auto* i = std::get_if<int>(&v))
            sqlite3_bind_int64(upsert, 3, *i);
        else if (auto* f = std::get_if<float>(&v))
            sqlite3_bind_double(upsert, 3, *f);
        else {
            const auto& s = std::get<std::string>(v);
            sqlite3_bind_text(upsert, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        ok = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    if (ok) ok = execSql(db_, "COMMIT");
    if (!ok) {
        // The values stay in memory and marked, so the next frame tries again.
        if (!commitFailedLogged_)
            Log::error("Could not save progress to " + path_ + ": " + sqlite3_errmsg(db_));
        commitFailedLogged_ = true;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    commitFailedLogged_ = false;
    dirty_.clear();
    clearPending_ = false;
    return true;
}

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
        store_ = fallback.get();
    }
    return *store_;
}

}  // namespace pb
