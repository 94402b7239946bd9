/*
 * Plays the Rush scene frame by frame and checks its spawner: the rhythm of the enemies, the turn
 * of the special template and the end at the time limit. Each test calls start first, which builds
 * a new world, refills the school's health and loads the scene. The tests then advance the clock
 * with step or until and read the spawner's public counters, sometimes setting them to skip a long
 * wait. The outcome of a battle is read from the static fields of PlayerController.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/IDieable.h"
#include "levels/ContinueButton.h"
#include "levels/RCONTROL.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::PlayerController;
using pb::RCONTROL;

namespace {

class RushTest : public ::testing::Test {
  protected:
    // The health is static state that a former test may have lowered, so it is refilled before the
    // scene starts.
    void start() {
        w = std::make_unique<pbtest::TestWorld>();
        PlayerController::SetFullHpSchool();
        ASSERT_TRUE(w->engine().loadSceneNow("Rush"));
    }
    // Only root objects are searched, so the spawner has to sit on one of them. It is looked up
    // again on each call.
    RCONTROL& rush() {
        for (pb::SceneObject* root : w->scene().roots())
            if (auto* r = root->get<RCONTROL>()) return *r;
        throw std::runtime_error("no rush spawner");
    }
    template <class F>
    bool until(F done, double seconds) {
        // Runs at most 60 frames per second asked for, so 6 seconds are 360 frames. The condition
        // is tested before each frame and once more after the last.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            w->frames(1);
        }
        return done();
    }
    std::unique_ptr<pbtest::TestWorld> w;
};

}  // namespace

TEST_F(RushTest, FirstEnemyAfterOneSecondThenEveryThreeToFive) {
    start();
    // The two steps enclose the moment of the first spawn: nothing at 0.95 seconds, one enemy at
    // 1.05.
    w->step(0.95);
    EXPECT_EQ(rush().enemyCount, 0);
    w->step(0.1);
    EXPECT_EQ(rush().enemyCount, 1);
    double last = w->engine().clock().time();
    int count = 1;
    until(
        [&] {
            if (rush().enemyCount != count) {
                double now = w->engine().clock().time();
                // The slack covers the frame length and the first measurement, where last is read
                // at 1.05 although the enemy came at about 1 second.
                EXPECT_GE(now - last, 3 - 0.05);
                EXPECT_LE(now - last, 5 + 0.05);
                last = now;
                count = rush().enemyCount;
            }
            return count >= 6;
        },
        40);
    // Five more enemies at no more than 5 seconds each need 25 seconds, well inside the 40
    // allowed.
    EXPECT_EQ(count, 6);
    // The campaign's controllers stay off in this scene.
    EXPECT_EQ(w->scene().findWithTag("rushController"), nullptr);
}

TEST_F(RushTest, TheSpecialTemplateComesOnlyAfter999BasicEnemies) {
    start();
    // A stand-in for the special template, to see it come.
    w->engine().templates().add("RushSpecial", [](pb::Scene& s) -> pb::SceneObject& {
        pb::SceneObject& root = s.create("RushSpecial");
        root.tag = "Enemy";
        root.add<pb::SpriteRenderer>();
        return root;
    });
    rush().enemies[RCONTROL::kSpecial] = "RushSpecial";
    w->step(1.05);
    ASSERT_EQ(rush().tankCount, 1);
    // Skips ahead: the next basic enemy makes it 999, the one after that is the special and sets
    // the count back to 0, and then counting starts again at 1.
    rush().tankCount = 998;
    // The longest gap is 5 seconds, so 6 are enough for one more enemy.
    ASSERT_TRUE(until([&] { return rush().enemyCount == 2; }, 6));
    EXPECT_EQ(rush().tankCount, 999);
    // The object is named differently depending on the side it comes from, so both names are
    // tried.
    EXPECT_EQ(w->scene().find("RushSpecial"), nullptr);
    EXPECT_EQ(w->scene().find("RushSpecialRight"), nullptr);
    ASSERT_TRUE(until([&] { return rush().enemyCount == 3; }, 6));
    EXPECT_EQ(rush().tankCount, 0);
    pb::SceneObject* special = w->scene().find("RushSpecial");
    if (!special) special = w->scene().find("RushSpecialRight");
    ASSERT_NE(special, nullptr);
    // From the right it is mirrored by its scale, not turned.
    bool right = special->name.ends_with("Right");
    EXPECT_FLOAT_EQ(special->transform().localScale().x, right ? -1.f : 1.f);
    EXPECT_FLOAT_EQ(special->transform().localEuler().y, 0.f);
    ASSERT_TRUE(until([&] { return rush().enemyCount == 4; }, 6));
    EXPECT_EQ(rush().tankCount, 1);
}

TEST_F(RushTest, ALimitOfSixtyOrMoreIsNeverReached) {
    start();
    rush().lengthOfLevelInSeconds = 60;
    float highest = 0;
    until(
        [&] {
            highest = std::max(highest, rush().T);
            // No school may fall meanwhile: that would end the battle.
            for (pb::SceneObject* e : w->scene().findAllWithTag("Enemy"))
                w->scene().destroy(e);
            // Returning false keeps until running for the full 130 seconds, more than twice the
            // limit.
            return false;
        },
        130);
    // With gaps of at most 5 seconds at least 25 enemies are due, so this shows that spawning went
    // on all the time.
    EXPECT_GT(rush().enemyCount, 20);
    EXPECT_LT(highest, 60.f);
    EXPECT_FALSE(rush().levelended);
    EXPECT_FALSE(PlayerController::Won);
    EXPECT_EQ(PlayerController::Wave, 1);
}

TEST_F(RushTest, AtTheLimitEveryEnemyExplodesAndTheBattleIsWon) {
    start();
    ASSERT_TRUE(until([&] { return rush().levelended; }, 51));
    // The limit is left at the scene's own value here, which ends the battle at 50 seconds.
    EXPECT_NEAR(w->engine().clock().time(), 50, 0.05);
    EXPECT_TRUE(PlayerController::Won);
    EXPECT_EQ(PlayerController::Wave, 2);
    // The enemies are looked for one frame after the end, when their removal has taken effect.
    w->frames(1);
    EXPECT_TRUE(w->scene().findAllWithTag("Enemy").empty());
    // The results of a won level follow; no campaign level is unlocked.
    int unlocked = w->prefs().getInt("unlockedLevels");
    EXPECT_TRUE(until([] { return pb::ContinueButton::FinalMenuIsStarted; }, 4));
    EXPECT_EQ(w->prefs().getInt("unlockedLevels"), unlocked);
    // Nothing spawns after the limit.
    int count = rush().enemyCount;
    // Twice the longest gap between enemies, so a spawner still running would have added at least
    // one.
    w->step(10);
    EXPECT_EQ(rush().enemyCount, count);
}
