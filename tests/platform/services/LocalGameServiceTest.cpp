/*
 * Exercises the local game service through a real engine, with the clock and the connection
 * overridden so that dates and sign-in are predictable. Requests are queued when made and answered
 * through callbacks in a later frame, so most tests make a request, run a frame and then look at
 * the records. The storage tests close the service by destroying its engine, alter or lock the
 * file, and open it again, reading the captured log to tell recovery, waiting and running in
 * memory apart.
 */
#include "platform/services/LocalGameService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/SqliteFaults.h"

using namespace pb;
namespace fs = std::filesystem;

namespace {

// Gives the ids the service accepts; a test that wants a refusal uses an id outside these two
// lists.
LocalGameService::Config testConfig() {
    return {{{"ach_a", "First"}, {"ach_b", "Second"}},
            {{"board_waves", "Waves"}, {"board_kills", "Kills"}}};
}

// Gives each test its own folder, a fixed clock and a connection. It owns the engine, which in
// turn owns the service under test, so resetting engine_ is how a test closes the file.
class LocalGameServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Device::setOfflineOverride(false);
        Device::setClockOverride(1'800'000'000);
        // The test's name is part of the path, so tests of this fixture don't share a folder.
        // Removing it first clears what an aborted run may have left.
        dir_ =
            fs::temp_directory_path() /
            ("pb_gameservice_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        engine_.reset();  // a service writes what it holds as it closes
        Device::setOfflineOverride(false);
        Device::setClockOverride(std::nullopt);
        fs::remove_all(dir_);
    }

    // An engine with the service as its only system, configured and (unless
    // told otherwise) signed in.
    LocalGameService& boot(std::unique_ptr<LocalGameService> s, bool signIn = true) {
        // Replaces any earlier engine and its service. The new service was opened by the caller
        // before this line runs, so a test that reopens the same file resets engine_ first to
        // close the old one.
        engine_ = std::make_unique<Engine>();
        LocalGameService& svc = engine_->addSystem(std::move(s));
        svc.configure(testConfig());
        if (signIn) {
            svc.signIn(nullptr);
            frame();
        }
        return svc;
    }
    // Gives the service its turn to answer the requests made before it.
    void frame() { engine_->frame(1.0 / 60); }
    std::string path() const { return (dir_ / LocalGameService::kFileName).string(); }

    fs::path dir_;
    // The reference that boot returns is valid until this is reset or replaced.
    std::unique_ptr<Engine> engine_;
};

// The sign-in callback posts a score, which shows that a request made while answers are being
// given joins the next frame's batch and not the current one.
TEST_F(LocalGameServiceTest, AnswersArriveOnTheNextFrameAndNotBefore) {
    LocalGameService& svc = boot(LocalGameService::openMemory(), false);
    std::vector<std::string> answers;
    svc.signIn([&](bool ok) {
        answers.push_back(ok ? "signed in" : "failed");
        // A request made from a callback is answered a frame later again.
        svc.reportScore("board_kills", 3,
                        [&](bool ok2) { answers.push_back(ok2 ? "posted" : "no"); });
    });
    EXPECT_FALSE(svc.signedIn());
    EXPECT_TRUE(answers.empty());

    frame();
    EXPECT_EQ(answers, std::vector<std::string>{"signed in"});
    EXPECT_TRUE(svc.signedIn());
    // The one request left is the score posted by the sign-in callback.
    EXPECT_EQ(svc.pendingRequests(), 1u);

    frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"signed in", "posted"}));
    // A further frame adds nothing, so each callback ran once.
    frame();
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(LocalGameServiceTest, RequestsMadeDuringAFrameWaitForTheNext) {
    // A request made between the start of a frame and the service's turn
    // (here: before any frame ran) still waits a whole frame.
    LocalGameService& svc = boot(LocalGameService::openMemory());
    int answered = 0;
    // Both requests are made before the same frame, so that one frame answers both.
    svc.reportProgress("ach_a", 100, [&](bool) { ++answered; });
    svc.reportProgress("ach_b", 100, [&](bool) { ++answered; });
    EXPECT_EQ(answered, 0);
    frame();
    EXPECT_EQ(answered, 2);
}

// Checks sign-in in three states: offline from the start, connected, and disconnected after
// signing in.
TEST_F(LocalGameServiceTest, OfflineRefusesSignInAndSignedInOnlyWhileConnected) {
    Device::setOfflineOverride(true);
    LocalGameService& svc = boot(LocalGameService::openMemory(), false);
    // Starts empty so that a refusal, which is false, can be told from no answer at all.
    std::optional<bool> result;
    svc.signIn([&](bool ok) { result = ok; });
    frame();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
    EXPECT_FALSE(svc.signedIn());

    Device::setOfflineOverride(false);
    svc.signIn([&](bool ok) { result = ok; });
    frame();
    EXPECT_TRUE(*result);
    EXPECT_TRUE(svc.signedIn());

    // Losing the connection signs the player out of every request made then.
    Device::setOfflineOverride(true);
    // No frame has run since the connection went, so the answer reflects the connection at the
    // moment of the call.
    EXPECT_FALSE(svc.signedIn());
    svc.reportScore("board_kills", 10, [&](bool ok) { result = ok; });
    frame();
    EXPECT_FALSE(*result);
    // The refused score left no record behind, so failure here means dropped and not queued for
    // later.
    EXPECT_FALSE(svc.best("board_kills").has_value());
}

TEST_F(LocalGameServiceTest, UnknownIdentifiersAndUnconfiguredServiceFail) {
    LocalGameService& svc = boot(LocalGameService::openMemory());
    std::vector<bool> results;
    auto keep = [&](bool ok) { results.push_back(ok); };
    svc.reportProgress("no_such_achievement", 100, keep);
    svc.reportScore("no_such_board", 1, keep);
    // This callback also takes the view, so it can't be `keep` itself; it ignores the view and
    // records the result in the same list.
    svc.showLeaderboard("no_such_board", [&](bool ok, const auto&) { results.push_back(ok); });
    frame();
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(svc.achievements().empty());

    // This service belongs to no engine, so frame() doesn't reach it. Calling input by hand gives
    // it the turn in which it answers, and engine_ merely serves as the argument.
    auto bare = LocalGameService::openMemory();
    std::optional<bool> signedIn;
    bare->signIn([&](bool ok) { signedIn = ok; });
    frame();
    bare->input(*engine_);  // not configured: a real client refuses too
    EXPECT_EQ(signedIn, false);
}

// Takes one achievement from partial progress to unlocked, then reports again a day later to see
// that neither the date nor the progress moves.
TEST_F(LocalGameServiceTest, UnlockKeepsItsFirstDateAndProgressNeverGoesBack) {
    LocalGameService& svc = boot(LocalGameService::openMemory());
    svc.reportProgress("ach_a", 40, nullptr);
    frame();
    ASSERT_EQ(svc.achievements().size(), 1u);
    EXPECT_TRUE(svc.unlockedAchievements().empty());

    svc.reportProgress("ach_a", 100, nullptr);
    frame();
    // The clock is overridden and stands still, so text made after the frame equals what the
    // service stored during it.
    std::string firstDate = Device::localDateTimeText();
    ASSERT_EQ(svc.unlockedAchievements().size(), 1u);
    EXPECT_EQ(svc.unlockedAchievements()[0].unlockedAt, firstDate);

    // One day is 86,400 seconds, added to the 1,800,000,000 set in SetUp, so a rewritten unlock
    // date would differ from firstDate.
    Device::setClockOverride(1'800'086'400);  // a day later
    std::vector<bool> results;
    // Covers an exact repeat, a value above the range and a lower one. All three are answered with
    // success, yet the stored progress stays at 100.
    for (double p : {100.0, 250.0, 10.0})
        svc.reportProgress("ach_a", p, [&](bool ok) { results.push_back(ok); });
    frame();
    EXPECT_EQ(results, (std::vector<bool>{true, true, true}));  // repeats are harmless
    auto unlocked = svc.unlockedAchievements();
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0].unlockedAt, firstDate);
    EXPECT_DOUBLE_EQ(unlocked[0].progress, 100);
}

// Posts more scores than a board keeps, then checks what trimming leaves and how the leaderboard
// view orders it.
TEST_F(LocalGameServiceTest, KeepsTheBestAndRecentPostsAndRanksTheScreen) {
    LocalGameService& svc = boot(LocalGameService::openMemory());
    svc.reportScore("board_waves", 50, nullptr);  // the best, posted first
    // Goes 20 past the limit. The remainders run from 0 to 39, so none beats the 50 posted first,
    // and that 50 is by then too old to be kept as a recent post.
    const int extra = static_cast<int>(LocalGameService::kRecentPosts) + 20;
    for (int i = 1; i <= extra; ++i)
        svc.reportScore("board_waves", i % 40, nullptr);
    svc.reportScore("board_kills", 7, nullptr);
    frame();

    auto posts = svc.posts("board_waves");
    // The extra one is the best score, kept in addition to the recent posts: kRecentPosts + 21
    // were made and 20 were dropped.
    EXPECT_EQ(posts.size(), LocalGameService::kRecentPosts + 1);
    EXPECT_EQ(posts.front().value, 50);         // the best survives trimming
    EXPECT_EQ(posts.back().value, extra % 40);  // the newest is kept
    EXPECT_EQ(svc.best("board_waves")->value, 50);
    EXPECT_EQ(svc.bests(),
              (std::map<std::string, int64_t>{{"board_waves", 50}, {"board_kills", 7}}));

    std::optional<LocalGameService::LeaderboardView> shown;
    // The view arrives by reference, so it is copied for the checks made after the callback
    // returns.
    svc.showLeaderboard("board_kills", [&](bool ok, const auto& view) {
        if (ok) shown = view;
    });
    EXPECT_FALSE(shown.has_value());
    frame();
    ASSERT_TRUE(shown.has_value());
    // Asking for one board brings both configured boards; the request decides which comes first.
    ASSERT_EQ(shown->boards.size(), 2u);
    EXPECT_EQ(shown->boards[0].id, "board_kills");  // the requested board comes first
    EXPECT_EQ(shown->boards[0].title, "Kills");
    const auto& waves = shown->boards[1].ranked;
    // More posts are stored than the screen shows, so the ranking is cut to kScreenRows. Ranked by
    // value, 50 comes first and 39, the highest remainder, second.
    ASSERT_EQ(waves.size(), LocalGameService::kScreenRows);
    EXPECT_EQ(waves[0].value, 50);
    for (size_t i = 1; i < waves.size(); ++i)
        EXPECT_GE(waves[i - 1].value, waves[i].value);
    EXPECT_EQ(waves[1].value, 39);
    EXPECT_FALSE(waves[0].postedAt.empty());
}

// Writes through one service and reads through a second one opened on the same file.
TEST_F(LocalGameServiceTest, RecordsSurviveARestart) {
    {
        LocalGameService& svc = boot(LocalGameService::openFile(path()));
        EXPECT_TRUE(svc.persistent());
        svc.reportProgress("ach_b", 100, nullptr);
        svc.reportScore("board_kills", 12, nullptr);
        svc.reportScore("board_kills", 30, nullptr);
        frame();
        // Closes the file before it is opened again below; `svc` must not be used after this.
        engine_.reset();
    }
    LocalGameService& again = boot(LocalGameService::openFile(path()), false);
    EXPECT_FALSE(again.signedIn());  // every run signs in anew
    ASSERT_EQ(again.unlockedAchievements().size(), 1u);
    EXPECT_EQ(again.unlockedAchievements()[0].id, "ach_b");
    EXPECT_EQ(again.best("board_kills")->value, 30);
    // Both posts are stored, not just the best, so the history survives as well.
    EXPECT_EQ(again.posts("board_kills").size(), 2u);
}

// Needs three opens: one to record the score, one to make the copy that holds it, and one to find
// the damage.
TEST_F(LocalGameServiceTest, DamagedFileIsMovedAsideAndTheLastGoodCopyUsed) {
    {
        LocalGameService& svc = boot(LocalGameService::openFile(path()));
        svc.reportScore("board_waves", 9, nullptr);
        frame();
        engine_.reset();
    }
    // The next open keeps a good copy holding the score.
    LocalGameService::openFile(path()).reset();
    {
        // Opening for both reading and writing keeps the existing contents; for writing alone the
        // file would be emptied first. The junk covers the first 4096 bytes, so the database
        // header is lost too.
        std::fstream f(path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(0);
        std::string junk(4096, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    LogCapture log;
    auto svc = LocalGameService::openFile(path());
    EXPECT_EQ(log.countPrefix("The game service database "), 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Log::Level::Error);
    EXPECT_NE(log.lines()[0].text.find("last good copy"), std::string::npos);
    EXPECT_TRUE(svc->persistent());
    EXPECT_EQ(svc->best("board_waves")->value, 9);
    // One file with the mark in its name shows that the damaged database was renamed, and not
    // deleted or overwritten.
    int moved = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) ++moved;
    EXPECT_EQ(moved, 1);
}

TEST_F(LocalGameServiceTest, UnusableFolderKeepsRecordsInMemory) {
    // A regular file stands where the path needs a folder, so the database can't be created
    // whatever the permissions are.
    fs::path blocker = dir_ / "not_a_folder";
    std::ofstream(blocker) << "x";
    // Must exist before the service is opened, since the open is what logs the line counted below.
    LogCapture log;
    LocalGameService& svc = boot(LocalGameService::openFile((blocker / "gs.sqlite").string()));
    EXPECT_FALSE(svc.persistent());
    EXPECT_EQ(log.countPrefix("Cannot use the game service database "), 1);
    svc.reportScore("board_kills", 4, nullptr);
    frame();
    EXPECT_EQ(svc.best("board_kills")->value, 4);
}

// Runs SQL on a file behind the service's back.
void rawSql(const std::string& file, const std::string& statements) {
    // ASSERT_EQ returns from this helper alone; the calling test is marked as failed but runs on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
    // The text is copied before sqlite3_free releases it, and the result is checked last so that
    // the connection is closed even when the SQL failed.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A disk that refuses writes drops nothing: the records wait, one line says
// so, and they reach the file on the next frame with room, or on suspend.
TEST_F(LocalGameServiceTest, WritesTheDiskRefusesWaitAndAreWrittenOnSuspend) {
    // Declared outside the block so that the fault hooks outlive the service that runs under them.
    pbtest::SqliteFaults faults;
    {
        LocalGameService& svc = boot(LocalGameService::openFile(path()));
        LogCapture log;
        // Set after boot, so the open and the sign-in succeed and the saves alone meet the full
        // disk.
        faults.set(pbtest::Fault::FullDisk);
        svc.reportScore("board_kills", 12, nullptr);
        svc.reportProgress("ach_a", 100, nullptr);
        // Each frame makes one try for everything that waits, which is why the later line says 300
        // tries and not 600 for the two records.
        for (int i = 0; i < 300; ++i)
            frame();
        EXPECT_TRUE(svc.hasUnsaved());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, "Could not save to the game service database " + path() +
                                           ": database or disk is full; trying again");
        faults.set(pbtest::Fault::None);
        // No frame runs between the repair and the check, so the write must come from the suspend.
        engine_->suspend();  // going to the background writes at once
        EXPECT_FALSE(svc.hasUnsaved());
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[1].text,
                  "Saved to the game service database " + path() + " again after 300 failed tries");
        // Posted while the disk is fine: written by the frame that answers it.
        svc.reportScore("board_kills", 30, nullptr);
        frame();
        EXPECT_FALSE(svc.hasUnsaved());
        engine_.reset();
    }
    LocalGameService& again = boot(LocalGameService::openFile(path()), false);
    EXPECT_EQ(again.best("board_kills")->value, 30);
    // The posts are 12, which waited through the full disk, and 30, so nothing was lost and
    // nothing was written twice.
    EXPECT_EQ(again.posts("board_kills").size(), 2u);
    ASSERT_EQ(again.unlockedAchievements().size(), 1u);
    EXPECT_EQ(again.unlockedAchievements()[0].id, "ach_a");
}

// Rows the service did not write are left as they are, with one line; a post
// number at the top of its range no longer overflows the next one.
TEST_F(LocalGameServiceTest, RowsThatCannotBeReadAreLeftAndPostsGoOn) {
    // Each `spoil` statement leaves exactly one row that can't be read, to match the \"1 row\" in
    // the expected line.
    struct Case {
        const char* name;
        const char* spoil;
    };
    const Case cases[] = {
        {"a post number at its maximum",
         "INSERT INTO scores VALUES(9223372036854775807, 'board_kills', 500, 'then')"},
        {"a score that is text", "INSERT INTO scores VALUES(5, 'board_kills', 'lots', 'then')"},
        {"a board that is a blob", "INSERT INTO scores VALUES(6, x'00', 500, 'then')"},
        {"an achievement without an id",
         "DROP TABLE achievements; CREATE TABLE achievements(id TEXT PRIMARY KEY, progress REAL "
         "NOT NULL, unlocked_at TEXT); INSERT INTO achievements VALUES(NULL, 100, 'then')"},
        {"progress beyond 100", "INSERT INTO achievements VALUES('ach_b', 250, 'then')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service must close before its folder is removed; each case then starts from an empty
        // one.
        engine_.reset();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            LocalGameService& svc = boot(LocalGameService::openFile(path()));
            svc.reportScore("board_waves", 3, nullptr);
            frame();
            engine_.reset();
        }
        // Runs while no service has the file open, so the bad row is met by the next open and not
        // in the middle of a run.
        rawSql(path(), c.spoil);
        LogCapture log;
        LocalGameService& svc = boot(LocalGameService::openFile(path()));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, "The game service database " + path() +
                                           " holds 1 row that cannot be read; they are left as "
                                           "stored");
        EXPECT_EQ(svc.best("board_waves")->value, 3);
        // The spoiled scores carry 500 or text on the kills board, or sit on an unreadable one;
        // none of them counts as a best.
        EXPECT_FALSE(svc.best("board_kills").has_value());
        EXPECT_TRUE(svc.unlockedAchievements().empty());
        svc.reportScore("board_kills", 40, nullptr);
        frame();
        EXPECT_FALSE(svc.hasUnsaved());
        EXPECT_EQ(svc.posts("board_kills").size(), 1u);
        // Numbering goes on after the rows already in the file; starting again at 1 could clash
        // with a stored post.
        EXPECT_GT(svc.posts("board_kills")[0].serial, 1);
        engine_.reset();
        LocalGameService& again = boot(LocalGameService::openFile(path()), false);
        EXPECT_EQ(again.best("board_kills")->value, 40);
    }
}

// Trouble that is not damage (here another program holding the file locked)
// leaves the file and its copy as they are; the records are all there at the
// next start.
TEST_F(LocalGameServiceTest, AFileLockedByAnotherProgramIsLeftAsItIs) {
    {
        LocalGameService& svc = boot(LocalGameService::openFile(path()));
        svc.reportScore("board_waves", 9, nullptr);
        frame();
        engine_.reset();
    }
    // A second connection in the same process plays the other program.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &holder), SQLITE_OK);
    // In exclusive locking mode SQLite keeps the file lock after the transaction ends. The empty
    // BEGIN and COMMIT take the lock without changing any data, and it lasts until `holder` is
    // closed.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        auto svc = LocalGameService::openFile(path());
        EXPECT_FALSE(svc->persistent());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.countPrefix("Cannot use the game service database " + path() +
                                  " (database is locked)"),
                  1);
    }
    // Closing the connection releases the lock, so the next open should find an ordinary file and
    // have nothing to log.
    sqlite3_close(holder);
    LogCapture log;
    auto svc = LocalGameService::openFile(path());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(svc->best("board_waves")->value, 9);
    // Adds 1 for each name with the mark. A sum of 0 shows that the lock was not mistaken for
    // damage.
    int moved = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        moved += e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(moved, 0);
}

// Every scene load brings the last good copy up to date.
TEST_F(LocalGameServiceTest, TheCopyFollowsEachSceneLoad) {
    LocalGameService& svc = boot(LocalGameService::openFile(path()));
    svc.reportScore("board_waves", 9, nullptr);
    frame();
    svc.sceneLoaded(*engine_);
    // Counts the scores in a file through its own read-only connection, so looking can't create or
    // change the file. It gives -1 if a step fails, which differs from an empty table's 0; both
    // clean-up calls accept a null pointer.
    auto scoresIn = [](const std::string& file) {
        sqlite3* db = nullptr;
        int n = -1;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT count(*) FROM scores", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    };
    EXPECT_EQ(scoresIn(path() + ".bak"), 1);
    svc.reportScore("board_waves", 10, nullptr);
    frame();
    // The frame has saved the second post to the main file, but the copy still holds one row until
    // the next scene load.
    EXPECT_EQ(scoresIn(path() + ".bak"), 1);
    svc.sceneLoaded(*engine_);
    EXPECT_EQ(scoresIn(path() + ".bak"), 2);
}

}  // namespace
