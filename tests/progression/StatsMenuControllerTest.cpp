/*
 * Runs the rank panel through one menu scene per case and checks what it draws from the saved
 * preferences. Each case installs a fresh in-memory store, writes the player's values, builds the
 * panel in the scene callback and runs one frame before reading the pictures, the bar, the texts
 * and the log. Prefs is handed a bare pointer to the store, so the store has to be installed
 * before the scene loads and withdrawn before it is destroyed.
 */
#include "progression/StatsMenuController.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

using namespace pb;

namespace {

// The panel as the menu builds it: three holders of ten hidden rank pictures,
// the bar and the two texts.
struct Panel {
    StatsMenuController* stats = nullptr;
    SceneObject *upper = nullptr, *left = nullptr, *right = nullptr;

    // Turns child positions into one-based rank numbers, so an active child 0 reads as {1} and an
    // empty result means no picture is lit.
    static std::vector<int> shown(SceneObject* holder) {
        std::vector<int> out;
        for (size_t i = 0; i < holder->children().size(); ++i)
            if (holder->child(i)->activeSelf()) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
};

TEST(StatsMenuController, ShowsRankPicturesBarAndCounters) {
    struct Case {
        int xp, rank;
        std::vector<int> upper, right;
        float fill;
        const char* logLine;
    };
    // The second number of the log line is the bar's divisor: 1600 of 3000 fills about 0.53. 25000
    // of 20000 would be 1.25 and has to stop at 1.
    const Case cases[] = {
        {1600, 3, {3}, {4}, 1600.f / 3000.f, "1600   3000"},
        {0, 1, {1}, {2}, 0.f, "0   500"},
        {9999, 9, {9}, {10}, 9999.f / 20000.f, "9999   20000"},
        {25000, 10, {10}, {}, 1.f, "25000   20000"},  // no next rank, a full bar
        {300, 0, {}, {}, 0.f, "300   -1"},            // a broken rank shows nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        auto store = PreferenceStore::openMemory();
        Prefs::use(store.get());
        Prefs::setInt("currentXP", c.xp);
        Prefs::setInt("currentRank", c.rank);
        Prefs::setInt("enemiesKilled", 1234);
        Prefs::setInt("maxWavesPassed", 17);
        LogCapture log;
        Panel p;
        {
            // The inner scope ends the engine, and with it the scene, while the store is still
            // installed.
            Engine e;
            e.scenes().add("Menu", [&](Scene& s) {
                SceneObject& root = s.create("Stats");
                p.stats = &root.add<StatsMenuController>();
                auto holder = [&](const char* name) {
                    SceneObject& h = s.create(name, &root);
                    for (int r = 1; r <= 10; ++r)
                        s.create("rank" + std::to_string(r), &h).setActive(false);
                    return &h;
                };
                p.upper = holder("Upper");
                p.left = holder("Left");
                p.right = holder("Right");
                p.stats->RankSelectionUpper = p.upper;
                p.stats->RankSelectionLeft = p.left;
                p.stats->RankSelectionRight = p.right;
                p.stats->fillImage = &s.create("Bar", &root).add<UiImage>();
                p.stats->txt1 = &s.create("Kills", &root).add<Text>();
                p.stats->txt2 = &s.create("Waves", &root).add<Text>();
            });
            e.loadSceneNow("Menu");
            e.frame(1.0 / 60);
            EXPECT_EQ(Panel::shown(p.upper), c.upper);
            // Left repeats the current rank of the upper holder; right shows the rank after it.
            EXPECT_EQ(Panel::shown(p.left), c.upper);
            EXPECT_EQ(Panel::shown(p.right), c.right);
            EXPECT_FLOAT_EQ(p.stats->fillImage->fillAmount, c.fill);
            EXPECT_EQ(p.stats->txt1->text, "TOTAL ENEMIES KILLED: 1234");
            EXPECT_EQ(p.stats->txt2->text, "MAX WAVES PASSED: 17");
            EXPECT_TRUE(log.contains(c.logLine));
        }
        Prefs::use(nullptr);
    }
}

}  // namespace
