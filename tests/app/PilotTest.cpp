#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Pilot.h"
#include "bus/BusController.h"
#include "bus/FireButton.h"
#include "bus/Player.h"
#include "enemies/IDieable.h"
#include "levels/campaignLevelController.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Joystick.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::Pilot;
using pb::Vec2;
using pbtest::TestWorld;

namespace {

struct Dummy : pb::Component, pb::IDieable {
    bool dead = false;
    void Die(bool, bool, bool) override { setIsDead(true); }
    bool IsDead() const override { return dead; }
    void setIsDead(bool d) override { dead = d; }
};

constexpr const char* kDummy = "PilotTestDummy";
constexpr float kStreet = -4.4f;

// A battle with the pilot at the controls and no enemies but the ones a test
// places: standing dummies that only die when told.
struct PilotBattle : TestWorld {
    PilotBattle() : TestWorld(TestWorld::battle({{"currentLevel", 3}})) {
        pilot = &engine().addSystem(std::make_unique<Pilot>());
        engine().templates().add(kDummy, [](pb::Scene& s) -> pb::SceneObject& {
            pb::SceneObject& root = s.create(kDummy);
            root.tag = "Enemy";
            pb::SceneObject& logic = s.create("Logic", &root);
            logic.tag = "logic";
            logic.add<Dummy>();
            return root;
        });
        frames(1);
        pb::campaignLevelController::AllowedToSpawnEnemiesOrdinary = false;
    }
    pb::SceneObject& enemyAt(float x) {
        return *engine().templates().spawn(kDummy, {x, kStreet, 0});
    }
    pb::SceneObject& bus() { return tagged("BUS"); }
    Vec2 busAt() { return bus().transform().position2D(); }
    pb::Joystick& joystick() { return *scene().find("Joystick")->get<pb::Joystick>(); }

    Pilot* pilot = nullptr;
};

}  // namespace

TEST(Pilot, FallTimeOfADroppedBody) {
    struct Case {
        Vec2 from, velocity;
        float gravity, floor;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 10, -5, 1.f},             // from rest: sqrt(2 h / g)
        {{0, 0}, {0, 5}, 10, -1.25f, 1.2071068f},  // thrown up first: (1 + sqrt 2) / 2
        {{0, -5}, {0, 0}, 10, -5, 0.f},            // already there
        {{0, 0}, {0, -2}, 0, -4, 2.f},             // no gravity, moving down
        {{0, 0}, {0, 1}, 0, -4, std::nullopt},     // no gravity, moving up: never
        {{0, -6}, {0, 3}, 10, -5, 0.f},            // below it: it has landed
    };
    for (const Case& c : cases) {
        std::optional<float> t = Pilot::fallTime(c.from, c.velocity, c.gravity, c.floor);
        ASSERT_EQ(t.has_value(), c.expected.has_value());
        if (t) {
            EXPECT_NEAR(*t, *c.expected, 1e-5);
        }
    }
}

TEST(Pilot, FliesOverTheEnemyAtTheSchoolsAndDropsOnlyWhenTheBombWouldLand) {
    PilotBattle w;
    const float enemyX = -6.5f;
    w.enemyAt(enemyX);
    float startGap = std::abs(w.busAt().x - enemyX);
    ASSERT_GT(startGap, 3.f);

    // A bomb leaves with the bus's motion and falls under the world's gravity:
    // every shot the bus makes must come down on the enemy.
    float gravity = -pb::PhysicsWorld::find(w.engine())->gravity().y;
    float reach = w.pilot->settings().targetHalfWidth +
                  w.pilot->settings().blastShare * w.bus().get<pb::BusController>()->BlastRadius;
    int shots = 0;
    int fired = pb::BusController::TimesShooted;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        w.frames(1);
        Vec2 v = w.bus().get<pb::Body>()->velocity();
        if (pb::BusController::TimesShooted != fired) {
            fired = pb::BusController::TimesShooted;
            ++shots;
            std::optional<float> fall = Pilot::fallTime(w.busAt(), v, gravity, kStreet);
            ASSERT_TRUE(fall.has_value());
            EXPECT_LT(std::abs(w.busAt().x + v.x * *fall - enemyX), reach + 0.1f)
                << "shot at frame " << frame;
        }
        // The stick goes through the on-screen joystick, as a thumb would.
        if (w.pilot->status().stick.length() > 0.2f) {
            EXPECT_TRUE(pb::Player::Pressed);
            EXPECT_GT(dot(w.joystick().direction(), w.pilot->status().stick), 0);
        }
    }
    EXPECT_GE(shots, 2);  // the dummy never dies, so the bus keeps at it
    EXPECT_TRUE(w.pilot->status().hasTarget);
    EXPECT_NEAR(w.pilot->status().target.x, enemyX, 0.05f);
    EXPECT_NEAR(w.busAt().x, enemyX, 0.6f);
    EXPECT_NEAR(w.busAt().y, w.pilot->settings().safeHeight, 0.6f);
}

TEST(Pilot, IgnoresWhatIsOffScreenUntilTheCameraShowsIt) {
    PilotBattle w;
    const float enemyX = -16.5f;  // beyond the left edge of the opening view
    w.enemyAt(enemyX);
    w.frames(2);
    EXPECT_EQ(w.pilot->status().enemiesInView, 0);
    EXPECT_FALSE(w.pilot->status().hasTarget);
    EXPECT_FALSE(pb::FireButton::Pressed);
    // Sweeping the empty screen brings the camera round to it.
    w.step(8);
    EXPECT_EQ(w.pilot->status().enemiesInView, 1);
    EXPECT_TRUE(w.pilot->status().hasTarget);
    EXPECT_NEAR(w.pilot->status().target.x, enemyX, 0.05f);
}

TEST(Pilot, PicksTheMostThreateningEnemyInView) {
    struct Case {
        const char* what;
        std::vector<float> enemies;
        float expected;
    };
    // The schools span -9.4 to 4.6, the centre school stands at about -2.4.
    const Case cases[] = {
        {"one at the schools beats one nearly there", {-10.6f, -8.f}, -8.f},
        {"nearest the schools, whichever side", {-10.8f, 5.5f}, 5.5f},
        {"at the schools, the one nearest the centre", {-8.f, -3.f, 3.5f}, -3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PilotBattle w;
        for (float x : c.enemies)
            w.enemyAt(x);
        w.frames(2);
        ASSERT_TRUE(w.pilot->status().hasTarget);
        EXPECT_NEAR(w.pilot->status().target.x, c.expected, 0.05f);
    }
}

TEST(Pilot, TurnsToTheNextEnemyOnceItsTargetDies) {
    PilotBattle w;
    pb::SceneObject& first = w.enemyAt(-4.f);
    w.enemyAt(2.f);
    w.frames(2);
    ASSERT_NEAR(w.pilot->status().target.x, -4.f, 0.05f);
    first.findChild("Logic")->get<Dummy>()->Die(false, false, false);
    w.frames(2);
    EXPECT_NEAR(w.pilot->status().target.x, 2.f, 0.05f);
}

TEST(Pilot, LetsGoOfTheControlsWhenTheBattleIsWon) {
    PilotBattle w;
    w.enemyAt(-7.f);
    w.step(1);
    ASSERT_TRUE(pb::Player::Pressed);
    pb::PlayerController::Won = true;
    w.frames(3);
    EXPECT_FALSE(pb::Player::Pressed);
    EXPECT_FALSE(pb::FireButton::Pressed);
    EXPECT_FALSE(w.pilot->status().flying);
    pb::PlayerController::Won = false;
}

TEST(Pilot, AimsBetweenEnemiesOneBombCanTakeTogether) {
    struct Case {
        const char* what;
        std::vector<float> enemies;  // the first is the most threatening
        float aim;
        int group;
    };
    // The bus's blast covers about 0.55 either side of where a bomb lands.
    const Case cases[] = {
        {"two close together", {-6.f, -6.8f}, -6.4f, 2},
        {"too far apart for one blast", {-6.f, -7.8f}, -6.f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PilotBattle w;
        for (float x : c.enemies)
            w.enemyAt(x);
        w.frames(2);
        ASSERT_TRUE(w.pilot->status().hasTarget);
        EXPECT_NEAR(w.pilot->status().target.x, c.enemies[0], 0.05f);
        EXPECT_NEAR(w.pilot->status().aim.x, c.aim, 0.05f);
        EXPECT_EQ(w.pilot->status().groupSize, c.group);
    }
}
