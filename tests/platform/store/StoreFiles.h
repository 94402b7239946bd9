#pragma once

// Files on disk for the store tests: a fresh folder per test, raw SQL on a
// file behind the store's back, and the bytes of every file to compare.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace storetest {

namespace fs = std::filesystem;

// A folder in memory where the system has one: the syncs that make the
// store's files last through a power cut cost nothing there, which lets a fuzz
// test try many files. Elsewhere the usual temporary folder.
inline fs::path fastTempRoot() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

// A fresh folder per test, removed afterwards.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& tag = "",
                     const fs::path& root = fs::temp_directory_path()) {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name() + tag;
        for (char& c : name)
            if (c == '/') c = '_';
        path =
            root / ("parabus-store-" +
                    std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

inline std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every file of the folder (but the shared-memory index of a log, which
// readers write to) with its size and a hash of its bytes.
inline std::map<std::string, std::string> folderBytes(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0) continue;
        std::string bytes = readBytes(e.path().string());
        out[name] = std::to_string(bytes.size()) + " bytes, hash " +
                    std::to_string(std::hash<std::string>()(bytes));
    }
    return out;
}

inline int countNamed(const fs::path& dir, const std::string& part) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().find(part) != std::string::npos;
    return n;
}

// Runs SQL on a file directly; the test fails on an error.
inline void sql(const std::string& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << " in " << statements;
}

// The stored row of a key as "<type of the value>:<value as text>", read
// directly from the file; nullopt when there is no such row.
inline std::optional<std::string> rowOnDisk(const std::string& file, const std::string& key,
                                            const std::string& table = "prefs") {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        std::string q = "SELECT typeof(value), value FROM " + table + " WHERE key = ?1";
        if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            const unsigned char* v = sqlite3_column_text(st, 1);
            out = std::string(t ? reinterpret_cast<const char*>(t) : "") + ":" +
                  (v ? reinterpret_cast<const char*>(v) : "");
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace storetest
