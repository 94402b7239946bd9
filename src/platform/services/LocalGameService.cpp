/*
 * Keeps the player's sign-in, achievements and scores in memory, backed by an SQLite file when one
 * can be used. Requests are queued and answered from input() on a later frame; the answers change
 * the data in memory and note what is unsaved. flush() writes those notes in one transaction and
 * keeps them when it fails, so the next frame tries again. Queries such as best() and
 * leaderboardView() read memory alone. The file's copy is refreshed on scene loads, on suspend and
 * on destruction, once everything unsaved has been written.
 */
#include "platform/services/LocalGameService.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/SqliteColumns.h"
#include "platform/store/SqliteFile.h"

namespace pb {
namespace {

// The CHECK holds the player table to a single row. A NULL in unlocked_at marks an achievement
// that is still locked.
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

const SqliteFileKind kKind{"game service database", kSchema};

constexpr const char* kInMemory = "achievements and scores are kept in memory for this run only";

// Best first; equal scores keep the order they were reached in.
bool betterScore(const LocalGameService::Score& a, const LocalGameService::Score& b) {
    // Two scores of 500 with serials 3 and 7 rank serial 3 first. Better sorts as smaller, which
    // is why the best post is found with min_element.
    return a.value != b.value ? a.value > b.value : a.serial < b.serial;
}

}  // namespace

LocalGameService::LocalGameService()
    : saveFailures_("Could not save to the game service database",
                    "Saved to the game service database again") {}

LocalGameService::~LocalGameService() {
    // Quitting: what is still queued, and a copy of the result.
    refreshCopy();
}

std::unique_ptr<LocalGameService> LocalGameService::openMemory() {
    return std::unique_ptr<LocalGameService>(new LocalGameService());
}

// Never returns null: when the file cannot be opened or read, the caller gets a service in memory,
// filled from the snapshot if there is one.
std::unique_ptr<LocalGameService> LocalGameService::openFile(const std::string& path) {
    SqliteFile::Opened opened = SqliteFile::open(path, kKind);
    if (!opened.file) {
        Log::error("Cannot use the game service database " + path + " (" + opened.error + "); " +
                   kInMemory);
        auto service = openMemory();
        if (opened.snapshot) {
            // Another instance uses the file: show what it has recorded.
            int unreadable = 0;
            std::string error;
            // A load that fails midway leaves the rows read so far, so both collections are
            // emptied rather than shown in part.
            if (!service->load(opened.snapshot, unreadable, error)) {
                service->achievements_.clear();
                service->posts_.clear();
            }
            sqlite3_close_v2(opened.snapshot);
        }
        return service;
    }
    auto service = std::unique_ptr<LocalGameService>(new LocalGameService());
    service->file_ = std::move(opened.file);
    service->db_ = service->file_->db();
    service->path_ = path;
    service->saveFailures_ = FailureLog("Could not save to the game service database " + path,
                                        "Saved to the game service database " + path + " again");
    int unreadable = 0;
    std::string error;
    if (!service->load(service->db_, unreadable, error)) {
        Log::error("Cannot read the game service database " + path + " (" + error + "); " +
                   kInMemory);
        // A new service is returned because the one just loaded may hold only part of the rows and
        // is still tied to the file.
        return openMemory();
    }
    if (unreadable > 0)
        Log::error("The game service database " + path + " holds " + std::to_string(unreadable) +
                   (unreadable == 1 ? " row" : " rows") +
                   " that cannot be read; they are left as stored");
    // Unless the file was opened as restored, it counts as changed, so the next refreshCopy()
    // makes a copy even if nothing has been written.
    service->changedSinceCopy_ = !opened.restored;
    return service;
}

// Reads the three tables in turn. A row with unusable values is counted in `unreadable` and
// skipped, while a database error ends the load with false and leaves what was already read in
// place.
bool LocalGameService::load(sqlite3* db, int& unreadable, std::string& error) {
    auto failed = [&] {
        error = sqlite3_errmsg(db);
        return false;
    };
    int rc;
    {
        Statement s;
        rc = sqlite3_prepare_v2(db, "SELECT name FROM player WHERE id = 1", -1, &s.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.st);
        if (rc == SQLITE_ROW) {
            auto name = textColumn(s.st, 0);
            if (name && !name->empty())
                playerName_ = *name;
            else
                ++unreadable;
        } else if (rc != SQLITE_DONE) {
            // Finding no player row is not an error: the name simply stays as it was.
            return failed();
        }
    }
    {
        Statement s;
        rc = sqlite3_prepare_v2(db, "SELECT id, progress, unlocked_at FROM achievements", -1, &s.st,
                                nullptr);
        // rc carries the result of the prepare first and of each step after that. A row sets it
        // back to SQLITE_OK so the loop goes on; afterwards SQLITE_DONE means every row was seen,
        // and anything else is an error, a failed prepare included.
        while (rc == SQLITE_OK && (rc = sqlite3_step(s.st)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            auto id = textColumn(s.st, 0);
            auto progress = realColumn(s.st, 1);
            // NULL becomes an empty date in memory, the mark of a locked achievement. A value that
            // is present but not readable as text rejects the row instead.
            bool locked = sqlite3_column_type(s.st, 2) == SQLITE_NULL;
            auto unlockedAt = locked ? std::optional<std::string>("") : textColumn(s.st, 2);
            if (!id || id->empty() || !progress || *progress < 0 || *progress > 100 ||
                !unlockedAt) {
                ++unreadable;
                continue;
            }
            achievements_[*id] = Achievement{*id, *progress, *unlockedAt};
        }
        if (rc != SQLITE_DONE) return failed();
    }
    {
        Statement s;
        // The order by serial puts each board's posts oldest first, which recordScore() relies on
        // when it drops one from the front.
        rc = sqlite3_prepare_v2(db,
                                "SELECT serial, board, score, posted_at FROM scores "
                                "ORDER BY serial",
                                -1, &s.st, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(s.st)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            auto serial = int64Column(s.st, 0);
            auto board = textColumn(s.st, 1);
            auto score = int64Column(s.st, 2);
            auto postedAt = textColumn(s.st, 3);
            // Serials 4 and 9 in the table move nextSerial_ from 1 to 5 and then to 10.
            bool inRange = serial && *serial >= 1 && *serial <= kMaxSerial;
            // A serial in use is never handed out again, even when the rest
            // of its row cannot be read.
            if (inRange) nextSerial_ = std::max(nextSerial_, *serial + 1);
            if (!inRange || !board || !score || !postedAt) {
                ++unreadable;
                continue;
            }
            posts_[*board].push_back(Score{*score, *postedAt, *serial});
        }
        if (rc != SQLITE_DONE) return failed();
    }
    return true;
}

// Until this has run, signIn() answers false; afterwards reports are accepted only for the ids
// listed here.
void LocalGameService::configure(Config config) {
    config_ = std::move(config);
    configured_ = true;
}

bool LocalGameService::knows(const std::vector<Entry>& entries, const std::string& id) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
}

// Losing the network makes this false without clearing signedIn_, so the player is signed in again
// as soon as the network is back.
bool LocalGameService::signedIn() const {
    return signedIn_ && Device::networkReachable();
}

// The frame stamp keeps input() from answering before a later frame. Without an engine, the last
// frame input() saw stands in for the current one.
void LocalGameService::enqueue(std::function<void()> answer) {
    uint64_t frame = Engine::exists() ? Engine::current().clock().frameCount() : lastFrameSeen_;
    pending_.push_back({frame, std::move(answer)});
}

// Success is decided when the answer is delivered, so a configure() that follows the request but
// precedes the answer still counts.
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
    // The arguments are captured by value because the caller's references may be gone when this
    // runs. Answers keep the order of the requests, so a report made right after signIn() in the
    // same frame finds the player signed in.
    enqueue([this, achievementId, progress, done = std::move(done)] {
        bool ok = signedIn() && knows(config_.achievements, achievementId);
        if (ok) recordProgress(achievementId, progress);
        if (done) done(ok);
    });
}

void LocalGameService::reportScore(const std::string& boardId, int64_t score, Done done) {
    enqueue([this, boardId, score, done = std::move(done)] {
        // The order of the tests matters: recordScore() changes data, so it must run only once the
        // player and the board are accepted. It can still refuse the score itself.
        bool ok = signedIn() && knows(config_.leaderboards, boardId) && recordScore(boardId, score);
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
    if (!pending_.empty() && pending_.front().frame < now) {
        // Take this frame's answers out first: a callback that makes a new
        // request gets its answer on the next frame, not in this loop.
        std::vector<Request> due;
        while (!pending_.empty() && pending_.front().frame < now) {
            due.push_back(std::move(pending_.front()));
            pending_.pop_front();
        }
        // All due answers run before the flush below, so whatever they change is written in one
        // transaction.
        for (auto& r : due)
            r.answer();
    }
    // Also what earlier frames could not write.
    if (hasUnsaved()) flush();
}

void LocalGameService::sceneLoaded(Engine&) {
    refreshCopy();
}

void LocalGameService::suspend(Engine&) {
    refreshCopy();
}

bool LocalGameService::hasUnsaved() const {
    return playerUnsaved_ || !unsavedAchievements_.empty() || !unsavedScores_.empty() ||
           !droppedScores_.empty();
}

void LocalGameService::forgetUnsaved() {
    playerUnsaved_ = false;
    unsavedAchievements_.clear();
    unsavedScores_.clear();
    droppedScores_.clear();
}

// True means that nothing is left waiting to be written; refreshCopy() depends on this before it
// copies the file.
bool LocalGameService::flush() {
    if (!hasUnsaved()) return true;
    if (!db_) {
        forgetUnsaved();  // a service in memory has nowhere to write
        return true;
    }
    std::string error;
    if (!writeUnsaved(error)) {
        // Everything stays queued: the next frame tries again.
        saveFailures_.failed(error);
        return false;
    }
    saveFailures_.succeeded();
    forgetUnsaved();
    changedSinceCopy_ = true;
    return true;
}

void LocalGameService::refreshCopy() {
    // A failed flush stops the copy, since the file would lack the latest changes. If the copy
    // itself fails, changedSinceCopy_ stays set and a later call tries again.
    if (!flush() || !file_ || !changedSinceCopy_) return;
    if (file_->refreshCopy()) changedSinceCopy_ = false;
}

// Runs one statement that returns no rows. The arguments fill the question marks in order, counted
// from 1, and the first failed bind skips the rest and the step.
bool LocalGameService::run(const char* sql, std::initializer_list<SqlValue> args,
                           std::string& error) {
    Statement s;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s.st, nullptr);
    int index = 1;
    for (auto it = args.begin(); rc == SQLITE_OK && it != args.end(); ++it, ++index) {
        if (auto* i = std::get_if<int64_t>(&*it))
            rc = sqlite3_bind_int64(s.st, index, *i);
        else if (auto* d = std::get_if<double>(&*it))
            rc = sqlite3_bind_double(s.st, index, *d);
        else if (auto* t = std::get_if<std::string>(&*it))
            rc = sqlite3_bind_text(s.st, index, t->data(), static_cast<int>(t->size()),
                                   SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(s.st, index);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(s.st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
    return rc == SQLITE_OK;
}

// Writes all the unsaved changes or none of them. The notes are left as they are, and flush()
// clears them only after success.
bool LocalGameService::writeUnsaved(std::string& error) {
    // A transaction left open by a failed try would refuse the next BEGIN.
    if (!sqlite3_get_autocommit(db_) && !runSql(db_, "ROLLBACK", &error)) return false;
    if (!runSql(db_, "BEGIN", &error)) return false;
    bool ok = true;
    // An existing row keeps its name and first sign-in date; only the last sign-in date is
    // replaced. So firstSignedIn_, which load() does not read, cannot overwrite the stored one.
    if (playerUnsaved_)
        ok =
            run("INSERT INTO player(id, name, first_signed_in, last_signed_in) VALUES(1, ?, ?, ?) "
                "ON CONFLICT(id) DO UPDATE SET last_signed_in = excluded.last_signed_in",
                {playerName_, firstSignedIn_, lastSignedIn_}, error);
    for (auto it = unsavedAchievements_.begin(); ok && it != unsavedAchievements_.end(); ++it) {
        const Achievement& a = achievements_.at(*it);
        // Turns the empty date of a locked achievement back into NULL, the form load() expects.
        SqlValue unlocked = a.unlockedAt.empty() ? SqlValue{} : SqlValue{a.unlockedAt};
        ok =
            run("INSERT INTO achievements(id, progress, unlocked_at) VALUES(?, ?, ?) "
                "ON CONFLICT(id) DO UPDATE SET progress = excluded.progress, "
                "unlocked_at = excluded.unlocked_at",
                {a.id, a.progress, unlocked}, error);
    }
    for (auto it = unsavedScores_.begin(); ok && it != unsavedScores_.end(); ++it) {
        const std::vector<Score>& list = posts_[it->second];
        auto s = std::find_if(list.begin(), list.end(),
                              [&](const Score& p) { return p.serial == it->first; });
        if (s == list.end()) continue;
        ok =
            run("INSERT OR REPLACE INTO scores(serial, board, score, posted_at) VALUES(?, ?, ?, ?)",
                {s->serial, it->second, s->value, s->postedAt}, error);
    }
    for (auto it = droppedScores_.begin(); ok && it != droppedScores_.end(); ++it)
        ok = run("DELETE FROM scores WHERE serial = ?", {*it}, error);
    if (ok) ok = runSql(db_, "COMMIT", &error);
    // Some SQLite errors end the transaction by themselves, so it is rolled back only if still
    // open. No error text is asked for here, which keeps the message of the failure that led to
    // this point.
    if (!ok && !sqlite3_get_autocommit(db_)) runSql(db_, "ROLLBACK");
    return ok;
}

void LocalGameService::recordSignIn() {
    lastSignedIn_ = Device::localDateTimeText();
    if (firstSignedIn_.empty()) firstSignedIn_ = lastSignedIn_;  // kept if the row exists
    playerUnsaved_ = true;
}

void LocalGameService::recordProgress(const std::string& id, double progress) {
    progress = std::clamp(progress, 0.0, 100.0);
    // An entry that already exists is left untouched. `added` matters for a first report of 0,
    // which is stored although it is not above the starting 0.
    auto [it, added] = achievements_.try_emplace(id, Achievement{id, 0, ""});
    Achievement& a = it->second;
    // Progress never goes back, and an unlock keeps its first date: repeated
    // reports change nothing.
    if (!added && progress <= a.progress) return;
    // Reports of 40, 30 and 150 leave 40, 40 and 100, and the last one sets the unlock date.
    a.progress = progress;
    if (a.progress >= 100 && a.unlockedAt.empty()) a.unlockedAt = Device::localDateTimeText();
    unsavedAchievements_.insert(id);
}

bool LocalGameService::recordScore(const std::string& boardId, int64_t score) {
    if (nextSerial_ > kMaxSerial) {
        if (!serialsUsedUpLogged_)
            Log::error("The game service database " + path_ +
                       " has used up its post numbers; new scores are not recorded");
        serialsUsedUpLogged_ = true;
        return false;
    }
    std::vector<Score>& list = posts_[boardId];
    Score s{score, Device::localDateTimeText(), nextSerial_++};
    list.push_back(s);
    unsavedScores_[s.serial] = boardId;
    if (list.size() <= kRecentPosts + 1) return true;
    // Keep the best and the most recent posts: drop the oldest other one.
    auto bestIt = std::min_element(list.begin(), list.end(), betterScore);
    // If kRecentPosts were 3, posts of 50, 90, 20, 30 and 40 would lose the 50, keeping the best
    // and the last three. Had the 90 come first, the post after it would go instead.
    auto drop = bestIt == list.begin() ? list.begin() + 1 : list.begin();
    // A post still waiting to be written only needs its note removed; one that is already in the
    // file needs a DELETE at the next flush.
    if (unsavedScores_.erase(drop->serial) == 0) droppedScores_.insert(drop->serial);
    list.erase(drop);
    return true;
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

// Gives nullopt for a board without posts, so a missing score cannot be mistaken for a score of 0.
std::optional<LocalGameService::Score> LocalGameService::best(const std::string& boardId) const {
    auto it = posts_.find(boardId);
    if (it == posts_.end() || it->second.empty()) return std::nullopt;
    return *std::min_element(it->second.begin(), it->second.end(), betterScore);
}

std::vector<LocalGameService::Score> LocalGameService::posts(const std::string& boardId) const {
    auto it = posts_.find(boardId);
    return it == posts_.end() ? std::vector<Score>{} : it->second;
}

// Covers every board that has posts, including stored ones that the configuration does not list,
// unlike leaderboardView().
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
    // Moves the requested board to the front and keeps the others in their configured order; an id
    // that matches none changes nothing.
    std::stable_partition(order.begin(), order.end(),
                          [&](const Entry& e) { return e.id == firstBoardId; });
    for (const Entry& e : order) {
        // posts() returns a copy, so ranking it here leaves the stored list in posting order. A
        // board without posts still appears, with no rows.
        BoardView b{e.id, e.title, posts(e.id)};
        std::sort(b.ranked.begin(), b.ranked.end(), betterScore);
        // Cut only after sorting, so the rows that remain are the best ones.
        if (b.ranked.size() > kScreenRows) b.ranked.resize(kScreenRows);
        view.boards.push_back(std::move(b));
    }
    return view;
}

}  // namespace pb
