#include "platform/services/LocalGameService.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/SqliteFile.h"

namespace pb {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS player ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " name TEXT NOT NULL,"
    " first_signed_in TEXT NOT NULL,"
    " last_signed_in TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements ("
    " id TEXT PRIMARY KEY NOT NULL,"
    " progress REAL NOT NULL,"
    " unlocked_at TEXT);"
    "CREATE TABLE IF NOT EXISTS scores ("
    " serial INTEGER PRIMARY KEY,"
    " board TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " posted_at TEXT NOT NULL)";

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Best first; equal scores keep the order they were reached in.
bool betterScore(const LocalGameService::Score& a, const LocalGameService::Score& b) {
    return a.value != b.value ? a.value > b.value : a.serial < b.serial;
}

}  // namespace

LocalGameService::~LocalGameService() {
    if (db_) sqlite3_close(db_);
}

std::unique_ptr<LocalGameService> LocalGameService::openMemory() {
    return std::unique_ptr<LocalGameService>(new LocalGameService());
}

std::unique_ptr<LocalGameService> LocalGameService::openFile(const std::string& path) {
    SqliteOpenResult opened = openCheckedSqlite(path, "game service database");
    if (!opened.db) {
        Log::error("Cannot use the game service database " + path + " (" + opened.error +
                   "); achievements and scores are kept in memory for this run only");
        return openMemory();
    }
    auto service = std::unique_ptr<LocalGameService>(new LocalGameService());
    service->db_ = opened.db;
    service->path_ = path;
    if (!execSql(service->db_, kSchema) || !service->load()) {
        Log::error("Cannot read the game service database " + path +
                   "; achievements and scores are kept in memory for this run only");
        sqlite3_close(service->db_);
        service->db_ = nullptr;
        service->path_.clear();
        service->achievements_.clear();
        service->posts_.clear();
        return service;
    }
    keepBackupOf(service->db_, path);
    return service;
}

bool LocalGameService::load() {
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "SELECT name FROM player WHERE id = 1", -1, &st, nullptr) ==
              SQLITE_OK;
    int rc = SQLITE_DONE;
    if (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) playerName_ = columnText(st, 0);
    ok = ok && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    sqlite3_finalize(st);

    st = nullptr;
    ok = ok && sqlite3_prepare_v2(db_, "SELECT id, progress, unlocked_at FROM achievements", -1,
                                  &st, nullptr) == SQLITE_OK;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        Achievement a{columnText(st, 0), sqlite3_column_double(st, 1), columnText(st, 2)};
        achievements_[a.id] = a;
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(st);

    st = nullptr;
    ok = ok && sqlite3_prepare_v2(db_,
                                  "SELECT serial, board, score, posted_at FROM scores "
                                  "ORDER BY serial",
                                  -1, &st, nullptr) == SQLITE_OK;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        Score s{sqlite3_column_int64(st, 2), columnText(st, 3), sqlite3_column_int64(st, 0)};
        posts_[columnText(st, 1)].push_back(s);
        nextSerial_ = std::max(nextSerial_, s.serial + 1);
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

void LocalGameService::configure(Config config) {
    config_ = std::move(config);
    configured_ = true;
}

bool LocalGameService::knows(const std::vector<Entry>& entries, const std::string& id) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
}

bool LocalGameService::signedIn() const {
    return signedIn_ && Device::networkReachable();
}

void LocalGameService::enqueue(std::function<void()> answer) {
    uint64_t frame = Engine::exists() ? Engine::current().clock().frameCount() : lastFrameSeen_;
    pending_.push_back({frame, std::move(answer)});
}

void LocalGameService::signIn(Done done) {
    enqueue([this, done = std::move(done)] {
        bool ok = configured_ && Device::networkReachable();
        if (ok) {
            signedIn_ = true;
            recordSignIn();
        }
        if (done) done(ok);
    });
}

void LocalGameService::reportProgress(const std::string& achievementId, double progress,
                                      Done done) {
    enqueue([this, achievementId, progress, done = std::move(done)] {
        bool ok = signedIn() && knows(config_.achievements, achievementId);
        if (ok) recordProgress(achievementId, progress);
        if (done) done(ok);
    });
}

void LocalGameService::reportScore(const std::string& boardId, int64_t score, Done done) {
    enqueue([this, boardId, score, done = std::move(done)] {
        bool ok = signedIn() && knows(config_.leaderboards, boardId);
        if (ok) recordScore(boardId, score);
        if (done) done(ok);
    });
}

void LocalGameService::showLeaderboard(const std::string& boardId, ScreenDone done) {
    enqueue([this, boardId, done = std::move(done)] {
        bool ok = signedIn() && knows(config_.leaderboards, boardId);
        LeaderboardView view = ok ? leaderboardView(boardId) : LeaderboardView{};
        if (done) done(ok, view);
    });
}

void LocalGameService::input(Engine& engine) {
    uint64_t now = engine.clock().frameCount();
    lastFrameSeen_ = now;
    if (pending_.empty() || pending_.front().frame >= now) return;
    // Take this frame's answers out first: a callback that makes a new request
    // gets its answer on the next frame, not in this loop.
    std::vector<Request> due;
    while (!pending_.empty() && pending_.front().frame < now) {
        due.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    bool transaction = db_ && execSql(db_, "BEGIN");
    for (auto& r : due)
        r.answer();
    if (transaction && !execSql(db_, "COMMIT")) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        writeFailed();
    }
}

bool LocalGameService::exec(const char* sql, std::initializer_list<SqlValue> args) {
    if (!db_) return true;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK;
    int index = 1;
    for (auto it = args.begin(); ok && it != args.end(); ++it, ++index) {
        if (auto* i = std::get_if<int64_t>(&*it))
            ok = sqlite3_bind_int64(st, index, *i) == SQLITE_OK;
        else if (auto* d = std::get_if<double>(&*it))
            ok = sqlite3_bind_double(st, index, *d) == SQLITE_OK;
        else
            ok = sqlite3_bind_text(st, index, std::get<std::string>(*it).c_str(), -1,
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    if (!ok) writeFailed();
    return ok;
}

void LocalGameService::writeFailed() {
    // The records stay in memory for this run; say so once, not every frame.
    if (writeFailedLogged_) return;
    writeFailedLogged_ = true;
    Log::error("Could not save to the game service database " + path_ + ": " +
               (db_ ? sqlite3_errmsg(db_) : "no database"));
}

void LocalGameService::recordSignIn() {
    std::string now = Device::localDateTimeText();
    exec(
        "INSERT INTO player(id, name, first_signed_in, last_signed_in) VALUES(1, ?, ?, ?) "
        "ON CONFLICT(id) DO UPDATE SET last_signed_in = excluded.last_signed_in",
        {playerName_, now, now});
}

void LocalGameService::recordProgress(const std::string& id, double progress) {
    progress = std::clamp(progress, 0.0, 100.0);
    auto [it, added] = achievements_.try_emplace(id, Achievement{id, 0, ""});
    Achievement& a = it->second;
    // Progress never goes back, and an unlock keeps its first date: repeated
    // reports change nothing.
    if (!added && progress <= a.progress) return;
    a.progress = progress;
    if (a.progress >= 100 && a.unlockedAt.empty()) a.unlockedAt = Device::localDateTimeText();
    if (a.unlockedAt.empty())
        exec(
            "INSERT INTO achievements(id, progress, unlocked_at) VALUES(?, ?, NULL) "
            "ON CONFLICT(id) DO UPDATE SET progress = excluded.progress",
            {id, a.progress});
    else
        exec(
            "INSERT INTO achievements(id, progress, unlocked_at) VALUES(?, ?, ?) "
            "ON CONFLICT(id) DO UPDATE SET progress = excluded.progress, "
            "unlocked_at = excluded.unlocked_at",
            {id, a.progress, a.unlockedAt});
}

void LocalGameService::recordScore(const std::string& boardId, int64_t score) {
    std::vector<Score>& list = posts_[boardId];
    Score s{score, Device::localDateTimeText(), nextSerial_++};
    list.push_back(s);
    exec("INSERT INTO scores(serial, board, score, posted_at) VALUES(?, ?, ?, ?)",
         {s.serial, boardId, score, s.postedAt});
    if (list.size() <= kRecentPosts + 1) return;
    // Keep the best and the most recent posts: drop the oldest other one.
    auto bestIt = std::min_element(list.begin(), list.end(), betterScore);
    auto drop = bestIt == list.begin() ? list.begin() + 1 : list.begin();
    exec("DELETE FROM scores WHERE serial = ?", {drop->serial});
    list.erase(drop);
}

std::vector<LocalGameService::Achievement> LocalGameService::achievements() const {
    std::vector<Achievement> out;
    for (const auto& [id, a] : achievements_)
        out.push_back(a);
    return out;
}

std::vector<LocalGameService::Achievement> LocalGameService::unlockedAchievements() const {
    std::vector<Achievement> out;
    for (const auto& [id, a] : achievements_)
        if (!a.unlockedAt.empty()) out.push_back(a);
    return out;
}

std::optional<LocalGameService::Score> LocalGameService::best(const std::string& boardId) const {
    auto it = posts_.find(boardId);
    if (it == posts_.end() || it->second.empty()) return std::nullopt;
    return *std::min_element(it->second.begin(), it->second.end(), betterScore);
}

std::vector<LocalGameService::Score> LocalGameService::posts(const std::string& boardId) const {
    auto it = posts_.find(boardId);
    return it == posts_.end() ? std::vector<Score>{} : it->second;
}

std::map<std::string, int64_t> LocalGameService::bests() const {
    std::map<std::string, int64_t> out;
    for (const auto& [id, list] : posts_)
        if (auto b = best(id)) out[id] = b->value;
    return out;
}

LocalGameService::LeaderboardView LocalGameService::leaderboardView(
    const std::string& firstBoardId) const {
    LeaderboardView view;
    view.playerName = playerName_;
    std::vector<Entry> order = config_.leaderboards;
    std::stable_partition(order.begin(), order.end(),
                          [&](const Entry& e) { return e.id == firstBoardId; });
    for (const Entry& e : order) {
        BoardView b{e.id, e.title, posts(e.id)};
        std::sort(b.ranked.begin(), b.ranked.end(), betterScore);
        if (b.ranked.size() > kScreenRows) b.ranked.resize(kScreenRows);
        view.boards.push_back(std::move(b));
    }
    return view;
}

}  // namespace pb
