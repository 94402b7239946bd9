#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreFiles.h"
#include "support/Fuzz.h"

using pb::LogCapture;
using pb::PreferenceStore;
using namespace storetest;

namespace {

// The bytes of a store as the game leaves it, with `coins` coins and a spread
// of the keys and types the game writes.
std::string storeBytes(const TempDir& dir, int coins) {
    std::string file = dir.file("template-" + std::to_string(coins) + ".sqlite");
    {
        auto s = PreferenceStore::openFile(file);
        s->setInt("Coins", coins);
        s->setString("currentMode", "Campaign");
        s->setString("Sound", "ON");
        s->setFloat("C1value", 2.5f);
        for (int n = 1; n <= 40; ++n) {
            s->setInt("bestStarsOnLevel" + std::to_string(n), n % 4);
            s->setString("gotPriceStar1Level" + std::to_string(n), "true");
        }
    }
    return readBytes(file);
}

}  // namespace

// A mutated store file with a good copy beside it: the store opens without a
// crash, says at most one line, and either keeps saving to the file (from the
// file as it reads, or from the copy when it says so) or runs in memory after
// saying why.
TEST(PreferenceStoreFuzz, MutatedFileOpensFromItselfOrItsCopyOrRunsInMemory) {
    TempDir dir("", fastTempRoot());
    const std::string original = storeBytes(dir, 219);
    const std::string copy = storeBytes(dir, 170);
    const std::string file = dir.file("prefs.sqlite");
    pbtest::Mutator mutator(20261224);
    const int cases = pbtest::fuzzCases(150);
    int restored = 0, kept = 0;
    for (int i = 0; i < cases; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().rfind("prefs.sqlite", 0) == 0 &&
                e.path().filename() != "prefs.sqlite.lock")
                fs::remove(e.path());
        writeBytes(file, mutator.mutate(original));
        writeBytes(file + ".bak", copy);
        {
            LogCapture log;
            auto s = PreferenceStore::openFile(file);
            ASSERT_LE(log.lines().size(), 1u);
            std::string line = log.lines().empty() ? "" : log.lines()[0].text;
            if (!s->persistent()) {
                EXPECT_EQ(line.rfind("Cannot ", 0), 0u) << line;
                continue;
            }
            if (line.find("continuing from the last good copy") != std::string::npos) {
                EXPECT_EQ(s->getInt("Coins"), 170) << line;
                ++restored;
            } else {
                ++kept;
            }
            s->setInt("fuzzProbe", i);
            EXPECT_TRUE(s->commit());
        }
        // Whatever it found, what it saved is there at the next start.
        LogCapture log;
        auto s = PreferenceStore::openFile(file);
        EXPECT_TRUE(s->persistent());
        EXPECT_EQ(s->getInt("fuzzProbe"), i);
        EXPECT_LE(log.lines().size(), 1u);
        for (const auto& l : log.lines())
            EXPECT_EQ(l.text.find(" is damaged"), std::string::npos) << l.text;
    }
    // The mutations reach both outcomes, or the test proves little.
    EXPECT_GT(restored, 0);
    EXPECT_GT(kept, 0);
}
