#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/store/FailureLog.h"

struct sqlite3;

namespace pb {

class SqliteFile;

// The game service of this build: there is no platform service on desktops, so
// the local player is signed in here, achievements and leaderboard posts are
// kept in a small SQLite file beside the preference store, and every request is
// answered on the game thread one frame after it was made, the way a real
// service's callbacks arrive. Reads of what is recorded are answered at once
// from memory (the --state summary and the leaderboard screen use them).
// What a frame records is written at the end of its answers; a write the disk
// refuses stays queued and is tried again every frame, and on suspend and quit.
class LocalGameService : public EngineSystem {
  public:
    // What the game configured on the service: the identifiers it knows, with
    // the titles its screens show. Requests for other identifiers fail.
    struct Entry {
        std::string id;
        std::string title;
    };
    struct Config {
        std::vector<Entry> achievements;
        std::vector<Entry> leaderboards;
    };

    struct Score {
        int64_t value = 0;
        std::string postedAt;  // the device's local date-time text
        int64_t serial = 0;    // order of posting, oldest first
    };
    struct Achievement {
        std::string id;
        double progress = 0;     // 0..100
        std::string unlockedAt;  // empty while locked
    };
    // What the leaderboard screen shows: every configured board, the requested
    // one first, each with the local player's recorded scores best first.
    struct BoardView {
        std::string id;
        std::string title;
        std::vector<Score> ranked;
    };
    struct LeaderboardView {
        std::string playerName;
        std::vector<BoardView> boards;
    };

    using Done = std::function<void(bool ok)>;
    using ScreenDone = std::function<void(bool ok, const LeaderboardView& view)>;

    // The file's name in the data folder, beside the preference store.
    static constexpr const char* kFileName = "gameservice.sqlite";
    // Posts kept per board besides its best (the screen lists the best of them).
    static constexpr size_t kRecentPosts = 100;
    static constexpr size_t kScreenRows = 10;

    ~LocalGameService() override;
    LocalGameService(const LocalGameService&) = delete;
    LocalGameService& operator=(const LocalGameService&) = delete;

    // Opened as the preference store is (SqliteFile): a damaged, empty,
    // missing or foreign file gives way to the last good copy; a file that
    // cannot be used now gives one error line and a service that lives in
    // memory. Rows that cannot be read are left as they are, with one line.
    static std::unique_ptr<LocalGameService> openFile(const std::string& path);
    static std::unique_ptr<LocalGameService> openMemory();

    void configure(Config config);
    bool configured() const { return configured_; }
    const Config& config() const { return config_; }

    // Requests: each answers through its callback on a later frame.
    // Signing in needs the network; the player stays signed in while the
    // device reports a connection.
    void signIn(Done done);
    void reportProgress(const std::string& achievementId, double progress, Done done);
    void reportScore(const std::string& boardId, int64_t score, Done done);
    // Opens the leaderboard screen on the given board (the game draws it).
    void showLeaderboard(const std::string& boardId, ScreenDone done);

    bool signedIn() const;
    void signOut() { signedIn_ = false; }
    const std::string& playerName() const { return playerName_; }

    // Recorded state, read at once.
    std::vector<Achievement> achievements() const;  // in id order
    std::vector<Achievement> unlockedAchievements() const;
    std::optional<Score> best(const std::string& boardId) const;
    std::vector<Score> posts(const std::string& boardId) const;  // oldest first
    std::map<std::string, int64_t> bests() const;                // by board id
    LeaderboardView leaderboardView(const std::string& firstBoardId) const;

    size_t pendingRequests() const { return pending_.size(); }
    // True when the records reach a file.
    bool persistent() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // Records not yet on the disk (it refused them); tried again every frame.
    bool hasUnsaved() const;
    // Writes them now, in one transaction; false when the disk still refuses.
    bool flush();

    // Answers the requests of earlier frames at the start of the frame, then
    // writes what they recorded.
    void input(Engine& engine) override;
    // A scene load, quitting or going to the background: everything is
    // written and the last good copy brought up to date.
    void sceneLoaded(Engine& engine) override;
    void suspend(Engine& engine) override;

    // Serials of posts run from 1 to this; rows beyond it are not read.
    static constexpr int64_t kMaxSerial = int64_t{1} << 62;

  private:
    LocalGameService();
    struct Request {
        uint64_t frame = 0;
        std::function<void()> answer;
    };

    void enqueue(std::function<void()> answer);
    bool knows(const std::vector<Entry>& entries, const std::string& id) const;
    // Reads every row that can be read; counts the others.
    bool load(sqlite3* db, int& unreadable, std::string& error);
    void recordSignIn();
    void recordProgress(const std::string& id, double progress);
    bool recordScore(const std::string& boardId, int64_t score);
    using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
    bool run(const char* sql, std::initializer_list<SqlValue> args, std::string& error);
    bool writeUnsaved(std::string& error);
    void forgetUnsaved();
    void refreshCopy();

    std::unique_ptr<SqliteFile> file_;
    sqlite3* db_ = nullptr;  // the file's connection; nullptr in memory
    std::string path_;
    Config config_;
    bool configured_ = false;
    bool signedIn_ = false;
    std::string playerName_ = "Player";
    std::map<std::string, Achievement> achievements_;
    std::map<std::string, std::vector<Score>> posts_;
    int64_t nextSerial_ = 1;
    std::deque<Request> pending_;
    uint64_t lastFrameSeen_ = 0;

    // What is recorded in memory but not yet on the disk.
    bool playerUnsaved_ = false;
    std::string firstSignedIn_, lastSignedIn_;
    std::set<std::string> unsavedAchievements_;
    std::map<int64_t, std::string> unsavedScores_;  // serial -> board
    std::set<int64_t> droppedScores_;               // serials to delete
    FailureLog saveFailures_;
    bool changedSinceCopy_ = true;
    bool serialsUsedUpLogged_ = false;
};

}  // namespace pb
