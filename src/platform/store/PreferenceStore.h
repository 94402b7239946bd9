#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace pb {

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

    // Opens (or creates) the file. A damaged file is moved aside and the last
    // good copy, or a fresh store, takes its place; a file or folder that cannot
    // be written gives an error line and a store that lives in memory.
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
    bool hasKey(std::string_view key) const;
    void deleteAll();

    // Writes what changed since the last commit, in one transaction. Returns
    // false (and keeps the changes for the next try) when the disk refuses.
    bool commit();
    bool hasUncommitted() const { return clearPending_ || !dirty_.empty(); }

    std::vector<Entry> entries() const;  // sorted by key
    // True when the values reach a file; false for memory stores and fallbacks.
    bool persistent() const { return db_ != nullptr && !path_.empty(); }
    const std::string& path() const { return path_; }
    // Where the last good copy is kept (path + ".bak").
    static std::string backupPathFor(const std::string& path) { return path + ".bak"; }

  private:
    PreferenceStore() = default;
    bool load();
    void set(std::string_view key, Value v);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool clearPending_ = false;
    bool commitFailedLogged_ = false;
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
    static bool hasKey(std::string_view key) { return store().hasKey(key); }
    static void deleteAll() { store().deleteAll(); }

  private:
    static inline PreferenceStore* store_ = nullptr;
};

}  // namespace pb
