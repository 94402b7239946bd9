/*
 * Fires the bus's bombs in their ordinary, fire and split forms and checks what falls, how often
 * it explodes and what it leaves behind. Each test builds a battle world, calls quietField and
 * then either calls the launcher directly or holds Fire with an alteration stored. Results are
 * mostly read from the scene by object name. The timed steps are chosen to fall just before and
 * just after a split, so changing their length changes what a test proves.
 */
#include <gtest/gtest.h>

#include <cmath>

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
    // The launcher is a component of the object that bombManager refers to, so it is reached
    // through the bus.
    auto& bus = w.on<BusController>("BUS");
    EXPECT_TRUE(bus.bombManager);
    return *bus.bombManager->get<Bomb>();
}

// Runs until every bomb in the air has gone off.
void untilAllExploded(TestWorld& w, double maxSeconds = 3) {
    // Looks every tenth of a second, and a bomb awaiting destruction counts as gone. Running out
    // of time is not reported, so the caller's own expectations have to notice a bomb still
    // flying.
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
    // Speed and place are read right before the shot with no frame in between, so the bomb must
    // match them exactly, apart from the offset regulatePos.
    pb::Vec2 busVelocity = bus.object().get<pb::Body>()->velocity();
    pb::Vec3 busAt = bus.transform().position();
    bomb.Shoot();
    // curBomb moves on with each shot, so the first bomb is kept aside for the fuse check below.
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
    // Both kinds of shot raise the count. That is why the next ordinary bomb is number 2, although
    // only one ordinary bomb came before it.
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
    // High up, the parent falls on with two children: 1 + 2 = 3 blasts. Near the ground it
    // explodes before the split is due, which leaves no children and 1 blast.
    for (Case c : {Case{"high", false, 2, 3}, Case{"low", true, 0, 1}}) {
        SCOPED_TRACE(c.what);
        TestWorld w(battle());
        quietField(w);
        Bomb& bomb = launcher(w);
        // The low case needs the bus's height: regulatePos is an offset from the bus, so
        // subtracting that height puts the drop 0.8 above kGroundTop.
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
            // Relies on the right-hand child coming first among the scene's roots.
            EXPECT_GT(children[0]->transform().position().x, px + 0.25f);
            EXPECT_LT(children[1]->transform().position().x, px - 0.25f);
            EXPECT_NEAR(children[0]->get<pb::ImpactSpawner>()->explosionRadius, bus.BlastRadius,
                        1e-5);
            float m = children[1]->get<pb::Body>()->mass();
            EXPECT_GE(m, 0.2f);
            EXPECT_LE(m, 0.4f);
            EXPECT_EQ(countNamed(w.scene(), "BombSplitEffect"), 1);
        }
        // The children are not shots, so the count stays at 1.
        EXPECT_EQ(bomb.number, 1);
        untilAllExploded(w);
        EXPECT_EQ(countNamed(w.scene(), "BombExplosion"), c.explosions);
    }
}

TEST(Bomb, EachSplitBombSplitsItselfEvenWhenAnotherFollowsQuickly) {
    TestWorld w(battle());
    quietField(w);
    Bomb& bomb = launcher(w);
    bomb.ShootSplit();
    pb::ObjectRef first = bomb.curBomb;
    // The second bomb follows 12 frames after the first. After 19 more the first has flown 31
    // frames and split, while the second is at 19; another 12 bring the second to 31, and 2 + 2
    // children are there.
    w.step(0.2);
    bomb.ShootSplit();
    pb::ObjectRef second = bomb.curBomb;
    w.step(0.32);
    // The first has split where it is: its children beside it, the second whole.
    auto children = rootsNamed(w.scene(), "BombOrdinary SPLITTING");
    ASSERT_EQ(children.size(), 2u);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    for (pb::SceneObject* child : children) {
        float y = child->transform().position().y;
        // The first bomb has fallen longer and is lower. Children made from the launcher's latest
        // bomb would appear at the height of the second and fail here.
        EXPECT_LT(std::abs(y - first->transform().position().y),
                  std::abs(y - second->transform().position().y));
    }
    w.step(0.2);
    EXPECT_EQ(rootsNamed(w.scene(), "BombOrdinary SPLITTING").size(), 4u);
}

TEST(Bomb, HoldingFireWithEachAlterationKillsTheEnemyBelow) {
    struct Case {
        int alteration;
        const char* name;  // of the bomb that leaves the bus
        const char* kind;
    };
    for (Case c : {Case{0, "BombOrdinary0", "EnemyStandart"}, Case{1, "BombFire", "SchoolBoy"},
                   Case{2, "BombOrdinary0", "EnemyStandart"}}) {
        SCOPED_TRACE(c.alteration);
        TestWorld w(battle({{"0currentAlteration", c.alteration}}));
        quietField(w);
        // Straight below the drop point, as the bus has not been set moving.
        float x = w.tagged("BUS").transform().position().x + launcher(w).regulatePos.x;
        RealEnemy below = spawnReal(w, c.kind, x);
        w.holdFire(true);
        // Input is applied at the next frame, so the shot needs a moment before curBomb is set.
        w.frames(2);
        EXPECT_EQ(launcher(w).curBomb->name, c.name);
        int splits = 0;
        for (int i = 0; i < 20; ++i) {
            w.step(0.1);
            // The effect may be gone again by the end, so the highest count seen is kept.
            splits = std::max(splits, countNamed(w.scene(), "BombSplitEffect"));
        }
        EXPECT_TRUE(below.dead());
        EXPECT_EQ(w.prefs().getInt("enemiesKilled"), 1);
        // TimesShooted is static, yet each of the three worlds must read 1: a new battle starts it
        // afresh, and Fire held for two seconds gives a single shot.
        EXPECT_EQ(BusController::TimesShooted, 1);
        // A split bomb bears the ordinary name, so the effect is what tells alteration 2 from 0.
        EXPECT_EQ(splits, c.alteration == 2 ? 1 : 0);
    }
}

TEST(Bomb, TheFireBombSetsTheGroundAlightWhereItLands) {
    // Alterations 0 and 2 are the counter-check: their blasts must leave no fire.
    for (int alteration : {0, 1, 2}) {
        SCOPED_TRACE(alteration);
        TestWorld w(battle({{"0currentAlteration", alteration}}));
        quietField(w);
        w.holdFire(true);
        w.step(0.1);
        // Released after six frames, so that no further bomb follows while the first one falls.
        w.holdFire(false);
        untilAllExploded(w);
        auto patches = rootsNamed(w.scene(), "BurningPatch");
        ASSERT_EQ(patches.size(), alteration == 1 ? 1u : 0u);
        if (!patches.empty()) {
            EXPECT_NEAR(patches[0]->transform().position().y, kOnGround, 0.05f);
        }
    }
}
