#include <gtest/gtest.h>

#include "bus/BusController.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/Bomb.h"
#include "weapons/WeaponsWorld.h"

using pb::Bomb;
using pb::BusController;
using pbtest::TestWorld;
using namespace weaponstest;

namespace {

Bomb& launcher(TestWorld& w) {
    auto& bus = w.on<BusController>("BUS");
    EXPECT_TRUE(bus.bombManager);
    return *bus.bombManager->get<Bomb>();
}

// Runs until every bomb in the air has gone off.
void untilAllExploded(TestWorld& w, double maxSeconds = 3) {
    for (double t = 0; t < maxSeconds; t += 0.1) {
        bool flying = false;
        for (pb::SceneObject* r : w.scene().roots())
            flying = flying || (r->tag == "Bomb" && !r->destroyPending());
        if (!flying) return;
        w.step(0.1);
    }
}

}  // namespace

TEST(Bomb, DropsFromTheBusWithItsMotionAndBlastRadius) {
    TestWorld w(battle({{"0BLASTRADIUS", 10}}));
    quietField(w);
    w.setStick({1, 0});
    w.step(0.5);  // the bus is under way
    auto& bus = w.on<BusController>("BUS");
    Bomb& bomb = launcher(w);
    pb::Vec2 busVelocity = bus.object().get<pb::Body>()->velocity();
    pb::Vec3 busAt = bus.transform().position();
    bomb.Shoot();
    pb::SceneObject* first = bomb.curBomb.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "BombOrdinary0");
    EXPECT_EQ(first->tag, "Bomb");
    EXPECT_NEAR(first->transform().position().x, busAt.x + bomb.regulatePos.x, 1e-4);
    EXPECT_NEAR(first->transform().position().y, busAt.y + bomb.regulatePos.y, 1e-4);
    EXPECT_NEAR(first->get<pb::Body>()->velocity().x, busVelocity.x, 1e-4);
    EXPECT_FLOAT_EQ(first->get<pb::Body>()->mass(), Bomb::kBombMass);
    EXPECT_NEAR(first->get<pb::ImpactSpawner>()->explosionRadius, 0.8f, 1e-4);
    EXPECT_NEAR(bus.BlastRadius, 0.8f, 1e-4);

    bomb.ShootFire();
    pb::SceneObject* fire = bomb.curBomb.get();
    EXPECT_EQ(fire->name, "BombFire");
    EXPECT_EQ(bomb.number, 2);
    EXPECT_EQ(fire->get<pb::SpriteRenderer>()->color, pb::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(fire->child(0)->get<pb::Particles>()->isEmitting());
    // The ordinary bomb's fuse stays dark.
    EXPECT_FALSE(first->child(0)->get<pb::Particles>()->isEmitting());
    bomb.Shoot();
    EXPECT_EQ(bomb.curBomb->name, "BombOrdinary2");
}

TEST(Bomb, ASplitBombMakesThreeBlastsUnlessItExplodesFirst) {
    struct Case {
        const char* what;
        bool nearGround;
        int children, explosions;
    };
    for (Case c : {Case{"high", false, 2, 3}, Case{"low", true, 0, 1}}) {
        SCOPED_TRACE(c.what);
        TestWorld w(battle());
        quietField(w);
        Bomb& bomb = launcher(w);
        auto& bus = w.on<BusController>("BUS");
        // Dropped just above the ground, the bomb lands within half a second.
        if (c.nearGround) bomb.regulatePos = {0, kGroundTop + 0.8f - bus.transform().position().y};
        bomb.ShootSplit();
        pb::ObjectRef parent = bomb.curBomb;
        w.step(0.45);
        EXPECT_EQ(countNamed(w.scene(), "BombOrdinary SPLITTING"), 0);
        w.step(0.1);
        auto children = rootsNamed(w.scene(), "BombOrdinary SPLITTING");
        ASSERT_EQ(static_cast<int>(children.size()), c.children);
        if (c.children) {
            // They leave either side of the parent, which falls on.
            float px = parent->transform().position().x;
            EXPECT_GT(children[0]->transform().position().x, px + 0.25f);
            EXPECT_LT(children[1]->transform().position().x, px - 0.25f);
            EXPECT_NEAR(children[0]->get<pb::ImpactSpawner>()->explosionRadius, bus.BlastRadius,
                        1e-5);
            float m = children[1]->get<pb::Body>()->mass();
            EXPECT_GE(m, 0.2f);
            EXPECT_LE(m, 0.4f);
            EXPECT_EQ(countNamed(w.scene(), "BombSplitEffect"), 1);
        }
        EXPECT_EQ(bomb.number, 1);
        untilAllExploded(w);
        EXPECT_EQ(countNamed(w.scene(), "BombExplosion"), c.explosions);
    }
}

TEST(Bomb, HoldingFireWithEachAlterationKillsEnemiesBelow) {
    struct Case {
        int alteration;
        const char* leaves;  // what only this alteration leaves behind
    };
    for (Case c : {Case{0, nullptr}, Case{1, "BurningPatch"}, Case{2, "BombSplitEffect"}}) {
        SCOPED_TRACE(c.alteration);
        TestWorld w(battle({{"0currentAlteration", c.alteration}}));
        quietField(w);
        // Two enemies either side of where the bomb falls: it lands on the
        // ground between them, where the fire bomb sets the grass alight.
        float x = w.tagged("BUS").transform().position().x + launcher(w).regulatePos.x;
        std::vector<TestEnemy> group = {spawnEnemy(w, x - 0.7f), spawnEnemy(w, x + 0.7f)};
        w.holdFire(true);

        bool left = false;
        for (int i = 0; i < 20 && !left; ++i) {
            w.step(0.1);
            left = c.leaves && countNamed(w.scene(), c.leaves) > 0;
        }
        w.step(0.5);
        int dead = 0;
        for (const TestEnemy& e : group)
            dead += e.dead() ? 1 : 0;
        EXPECT_GE(dead, 2);
        EXPECT_GE(BusController::TimesShooted, 1);
        if (c.leaves) {
            EXPECT_TRUE(left);
        }
        EXPECT_EQ(countNamed(w.scene(), "BurningPatch") > 0, c.alteration == 1);
    }
}
