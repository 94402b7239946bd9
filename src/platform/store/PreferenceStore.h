#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/FailureLog.h"

struct sqlite3;

namespace pb {

class SqliteFile;

// The player's progress: typed integer, float and string values by key, kept in
// an SQLite file. Reads come from memory; the writes of a frame are committed
// in one transaction at the end of the frame (and on quit or suspend), so a
// burst of writes (a kill touches six keys) costs one commit.
class PreferenceStore {
  public:
    enum class Type { Int, Float, String };
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
        Type type() const { return static_cast<Type>(value.index()); }
    };

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (or creates) the file, as SqliteFile describes: a damaged, empty,
    // missing or foreign file gives way to the last good copy that holds
    // progress; a file that cannot be used now (locked, read-only folder, full
    // disk, another instance of the game) is left as it is, with one error line
    // and a store that lives in memory for the run.
    static std::unique_ptr<PreferenceStore> openFile(const std::string& path);
    // The same store without a file: tests and headless runs that must not
    // touch the player's saves.
    static std::unique_ptr<PreferenceStore> openMemory();

    // Absent keys (or keys holding another type) read as 0, 0.0 and "".
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    // Adds to an integer value and stops at the ends of the int range instead
    // of wrapping round (a counter such as "Coins" never turns negative by
    // growing); returns the new value.
    int addInt(std::string_view key, int delta);
    bool hasKey(std::string_view key) const;
    void deleteAll();

    // Writes what changed since the last commit, in one transaction. Returns
    // false (and keeps the changes for the next try) when the disk refuses; a
    // refusal is logged at once and then at most once a minute.
    bool commit();
    bool hasUncommitted() const { return clearPending_ || !dirty_.empty(); }
    // Commits, then makes the last good copy match the file if anything was
    // saved since the last copy. The game calls it at every scene load and
    // when it suspends; the store does it itself when it closes.
    void refreshCopy();

    std::vector<Entry> entries() const;  // sorted by key
    // True when the values reach a file; false for memory stores and fallbacks.
    bool persistent() const;
    const std::string& path() const { return path_; }
    // Where the last good copy is kept (path + ".bak"; the one before it is
    // path + ".bak2").
    static std::string backupPathFor(const std::string& path) { return path + ".bak"; }
    // Keys whose stored rows could not be read and had no good value in a copy:
    // they exist (hasKey), read as absent, and their rows are never written.
    const std::set<std::string, std::less<>>& unreadableKeys() const { return unreadable_; }

  private:
    PreferenceStore();
    // Reads every row; rows that cannot be read go to unreadable_ (or are
    // counted in keyless, when even the key cannot be read).
    bool load(sqlite3* db, int& keyless, std::string& error);
    // Takes the values of unreadable keys from the last good copy; returns how many.
    int takeFromCopy();
    bool writeDirty(std::string& error);
    void set(std::string_view key, Value v);

    std::unique_ptr<SqliteFile> file_;
    sqlite3* db_ = nullptr;  // the file's connection, or a memory database
    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    std::set<std::string, std::less<>> unreadable_;
    bool clearPending_ = false;
    bool changedSinceCopy_ = true;
    FailureLog saveFailures_;
};

// The store the game uses, reached from game code as Prefs::getInt("Coins").
class Prefs {
  public:
    static void use(PreferenceStore* store) { store_ = store; }
    static PreferenceStore& store();

    static int getInt(std::string_view key) { return store().getInt(key); }
    static float getFloat(std::string_view key) { return store().getFloat(key); }
    static std::string getString(std::string_view key) { return store().getString(key); }
    static void setInt(std::string_view key, int v) { store().setInt(key, v); }
    static void setFloat(std::string_view key, float v) { store().setFloat(key, v); }
    static void setString(std::string_view key, std::string_view v) { store().setString(key, v); }
    static int addInt(std::string_view key, int delta) { return store().addInt(key, delta); }
    static bool hasKey(std::string_view key) { return store().hasKey(key); }
    static void deleteAll() { store().deleteAll(); }

  private:
    static inline PreferenceStore* store_ = nullptr;
};

}  // namespace pb
