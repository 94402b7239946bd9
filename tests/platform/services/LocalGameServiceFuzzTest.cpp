/*
 * Builds one game service database by playing three short sessions, then damages it at random and
 * checks that opening it ends in a usable service each time. The template's bytes and those of its
 * copy are kept in memory, so every case starts from the same pair. A case opens the mutated file,
 * plays one more session on it and opens it again to see that the new score was stored. A case
 * whose service falls back to memory ends after the first open.
 */
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/LocalGameService.h"
#include "platform/store/StoreFiles.h"
#include "support/Fuzz.h"

using namespace pb;
using namespace storetest;

namespace {

LocalGameService::Config fuzzConfig() {
    return {{{"ach_a", "First"}, {"ach_b", "Second"}},
            {{"board_waves", "Waves"}, {"board_kills", "Kills"}}};
}

// Signs in, records `score` on the kills board, and closes.
void playOnce(const std::string& file, int64_t score, bool unlock) {
    // The engine owns the service, so both are destroyed on return. Callers rely on that: they
    // read or reopen the file right afterwards.
    Engine engine;
    LocalGameService& svc = engine.addSystem(LocalGameService::openFile(file));
    svc.configure(fuzzConfig());
    svc.signIn(nullptr);
    // Sign-in is answered in a frame, so it needs one before the first report; the frame at the
    // end answers the reports.
    engine.frame(1.0 / 60);
    svc.reportScore("board_kills", score, nullptr);
    svc.reportScore("board_waves", score / 10, nullptr);
    if (unlock) svc.reportProgress("ach_a", 100, nullptr);
    svc.reportProgress("ach_b", 40, nullptr);
    engine.frame(1.0 / 60);
}

}  // namespace

// A mutated game service file with a good copy beside it: no crash, at most
// one line, and the service either keeps recording to the file or runs in
// memory after saying why.
TEST(LocalGameServiceFuzz, MutatedFileOpensFromItselfOrItsCopyOrRunsInMemory) {
    Device::setOfflineOverride(false);
    TempDir dir("", fastTempRoot());
    std::string templ = dir.file("template.sqlite");
    // The highest score comes last, so 230 is the best a copy should hold; the waves board gets 0,
    // 1 and 23 by integer division.
    for (int64_t s : {5, 17, 230})
        playOnce(templ, s, s == 230);
    const std::string original = readBytes(templ);
    const std::string copy = readBytes(templ + ".bak");
    const std::string file = dir.file(LocalGameService::kFileName);
    pbtest::Mutator mutator(424242);
    const int cases = pbtest::fuzzCases(120);
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Clears the last case's file, copies and moved-aside files, which could otherwise rescue
        // this case. The lock file stays.
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind(LocalGameService::kFileName, 0) == 0 &&
                e.path().extension() != ".lock")
                fs::remove(e.path());
        writeBytes(file, mutator.mutate(original));
        writeBytes(file + ".bak", copy);
        {
            LogCapture log;
            auto svc = LocalGameService::openFile(file);
            ASSERT_LE(log.lines().size(), 1u);
            if (!svc->persistent()) {
                ASSERT_EQ(log.lines().size(), 1u);
                EXPECT_EQ(log.lines()[0].text.rfind("Cannot ", 0), 0u) << log.lines()[0].text;
                continue;
            }
            bool fromCopy =
                !log.lines().empty() &&
                log.lines()[0].text.find("continuing from the last good copy") != std::string::npos;
            if (fromCopy) {
                // The value is checked for the copy alone, since a mutated file may still open
                // with a changed score.
                EXPECT_EQ(svc->best("board_kills")->value, 230);
            }
        }
        {
            LogCapture log;
            // 1000 + i is above the template's 230, so it should come back as the best below.
            playOnce(file, 1000 + i, false);
            EXPECT_LE(log.lines().size(), 1u);  // the same unreadable rows, if any
        }
        LogCapture log;
        auto svc = LocalGameService::openFile(file);
        EXPECT_TRUE(svc->persistent());
        ASSERT_TRUE(svc->best("board_kills").has_value());
        EXPECT_EQ(svc->best("board_kills")->value, 1000 + i);
        for (const auto& l : log.lines())
            EXPECT_EQ(l.text.find(" is damaged"), std::string::npos) << l.text;
    }
}
