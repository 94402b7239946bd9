/*
 * Tests the toy guns, lasers, dynamite and blasters of buses 1 to 4, one mechanism at a time, and
 * then lets the pilot play each bus with each alteration. busBattle picks the bus and alteration
 * through stored preferences, and weapon() fetches the component from the object the bus refers
 * to. A test then fires it, spawns a projectile itself or places a muzzle where a beam should
 * start. Time moves only through step and frames, so a check made right after a call sees just
 * what that call did at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/Game.h"
#include "bus/BusController.h"
#include "platform/engine/Loop.h"
#include "platform/physics/Body.h"
#include "weapons/Aiming.h"
#include "weapons/Blasters.h"
#include "weapons/Dynamite.h"
#include "weapons/Laser.h"
#include "weapons/ToyGun.h"
#include "weapons/WeaponsWorld.h"

using pb::BusController;
using pb::SceneObject;
using pbtest::TestWorld;
using namespace weaponstest;

namespace {

TestWorld::Config busBattle(int bus, int alteration) {
    // The keys of a bus begin with its number: bus 2 with alteration 1 stores currentModel = 2,
    // "2" = 1 and "2currentAlteration" = 1.
    std::string b = std::to_string(bus);
    return battle({{"currentModel", bus}, {b, 1}, {b + "currentAlteration", alteration}});
}

template <class T>
T& weapon(TestWorld& w, pb::ObjectRef BusController::*manager) {
    // The pointer to member lets one helper serve all four manager references of the bus. The
    // caller has to pair it with the right T, since the compiler cannot check that the object
    // carries one.
    auto& bus = w.on<BusController>("BUS");
    SceneObject* holder = (bus.*manager).get();
    EXPECT_NE(holder, nullptr);
    return *holder->get<T>();
}

std::vector<SceneObject*> rootsContaining(pb::Scene& s, const std::string& part) {
    // Matches part of a name because toys come under several, such as "ToyGun BlueBird" and
    // "ToyGun Chicken". Objects awaiting destruction are left out.
    std::vector<SceneObject*> out;
    for (SceneObject* r : s.roots())
        if (r->name.find(part) != std::string::npos && !r->destroyPending()) out.push_back(r);
    return out;
}

// A muzzle of our own, right above the spot a beam is to strike.
SceneObject& muzzleAt(TestWorld& w, float x, float y = 2) {
    // The scene owns the muzzle, so a laser can hold a pointer to it for the rest of the test.
    SceneObject& m = w.scene().create("TestMuzzle");
    m.transform().setPosition({x, y, 0});
    return m;
}

}  // namespace

// ---- toy gun ---------------------------------------------------------------------

TEST(ToyGun, OneLiveEnemyIsChasedByOneToyAndTheOtherDrops) {
    TestWorld w(busBattle(1, 1));
    quietField(w);
    TestEnemy e = spawnEnemy(w, -3);
    auto& gun = weapon<pb::ToyGun>(w, &BusController::toyGunManager);
    gun.ShootAiming();
    // By now, 33 frames on, both toys are out and have looked for a target.
    w.step(0.55);
    auto toys = rootsContaining(w.scene(), "ToyGun");
    ASSERT_EQ(toys.size(), 2u);
    int chasing = 0;
    for (SceneObject* toy : toys) {
        auto* aim = toy->get<pb::Aiming>();
        ASSERT_NE(aim, nullptr);
        EXPECT_TRUE(aim->isAiming);
        if (aim->target) {
            ++chasing;
            EXPECT_EQ(aim->target.get(), e.root.get());
            // A chasing toy is weightless and can fly level to its enemy, while the one left
            // without a target gets a gravity of its own and drops.
            EXPECT_FLOAT_EQ(toy->get<pb::Body>()->gravityScale(), 0);
        } else {
            EXPECT_FLOAT_EQ(toy->get<pb::Body>()->gravityScale(), pb::Aiming::kDropGravity);
        }
    }
    EXPECT_EQ(chasing, 1);
    // The mark becomes part of the enemy's name, so comparing the whole name no longer finds an
    // enemy that is being chased.
    EXPECT_NE(e.root->name.find(pb::Aiming::kMark), std::string::npos);
    // It flies to the enemy and blows it up.
    w.step(10);
    EXPECT_TRUE(e.dead());
}

TEST(ToyGun, TwoHomingToysNeverChaseOneEnemy) {
    TestWorld w(busBattle(1, 1));
    quietField(w);
    // The enemies stand 0.4 apart, so both lie in much the same direction for either toy.
    spawnEnemy(w, -3);
    spawnEnemy(w, -2.6f);
    weapon<pb::ToyGun>(w, &BusController::toyGunManager).ShootAiming();
    w.step(0.55);
    auto toys = rootsContaining(w.scene(), "ToyGun");
    ASSERT_EQ(toys.size(), 2u);
    SceneObject* t0 = toys[0]->get<pb::Aiming>()->target.get();
    SceneObject* t1 = toys[1]->get<pb::Aiming>()->target.get();
    // Both targets must be set first: a null one against a real one would pass the inequality as
    // well.
    ASSERT_NE(t0, nullptr);
    ASSERT_NE(t1, nullptr);
    EXPECT_NE(t0, t1);
}

TEST(ToyGun, AnEnemyKilledMeanwhileStaysTheTarget) {
    TestWorld w(busBattle(1, 1));
    quietField(w);
    TestEnemy e = spawnEnemy(w, -3);
    weapon<pb::ToyGun>(w, &BusController::toyGunManager).ShootAiming();
    w.step(0.55);
    // Killed only after a toy has chosen it. The toy must keep the dead enemy as its target, and
    // the second toy must not take it up too.
    e.logic().Die(false, false, false);
    w.step(0.2);
    int chasing = 0;
    for (SceneObject* toy : rootsContaining(w.scene(), "ToyGun"))
        if (toy->get<pb::Aiming>()->target.get() == e.root.get()) ++chasing;
    EXPECT_EQ(chasing, 1);
}

// The giant toy's two outcomes, from where it lands.
TEST(ToyGun, GiantNextToAnEnemyKillsAtOnceAndOnEmptyGroundLateAndWide) {
    TestWorld w(busBattle(1, 2));
    quietField(w);
    // Out on the open field, away from the schools (solid scenery for a toy).
    TestEnemy near = spawnEnemy(w, -13);
    SceneObject* toy = w.engine().templates().spawn("ToyGun BlueBird", {-13, kOnGround + 0.3f, 0});
    ASSERT_NE(toy, nullptr);
    auto* impact = toy->get<pb::ImpactSpawner>();
    // Spawned from the template rather than fired by the gun, so the test gives the toy its radius
    // itself.
    impact->explosionRadius = 0.6f;
    impact->DelayExplosion({-13, kOnGround});
    EXPECT_TRUE(near.dead());
    // An enemy within the radius sets the toy off inside the call, so no delay is begun.
    EXPECT_FALSE(impact->startedDelayAnimation);

    // 1.6 from the landing: out of the bus's radius, inside the grown one.
    TestEnemy far = spawnEnemy(w, -14.4f);
    SceneObject* giant = w.engine().templates().spawn("ToyGun Chicken", {-16, kOnGround + 0.3f, 0});
    auto* late = giant->get<pb::ImpactSpawner>();
    late->explosionRadius = 0.6f;
    late->toDelay = true;
    // Where nothing is within its radius (the street is solid scenery).
    late->DelayExplosion({-16, kGroundTop + 0.8f});
    EXPECT_TRUE(late->startedDelayAnimation);
    // The raw pointer is of no use once the toy is destroyed; the reference turns false instead,
    // which the last check uses.
    pb::ObjectRef giantRef = *giant;
    // Still before the blast. The next 0.2 s passes it, so the delay lies between 1.9 and 2.1 s.
    w.step(1.9);
    EXPECT_FALSE(far.dead());
    EXPECT_NEAR(late->explosionRadius, 0.6f, 1e-4) << "it grows only as it goes off";
    w.step(0.2);
    // 1.6 away: only the grown radius (0.6 + 2) reaches it. The toy is gone with its blast.
    EXPECT_TRUE(far.dead());
    EXPECT_FALSE(giantRef);
}

// ---- lasers ----------------------------------------------------------------------

TEST(Laser, ABeamOverASchoolReachesTheGroundAndKillsAroundTheSpot) {
    TestWorld w(busBattle(2, 0));
    quietField(w);
    SceneObject* center = nullptr;
    // The tag is shared by the schools, so the name picks the one to stand over.
    for (SceneObject* s : w.scene().findAllWithTag("school"))
        if (s->name == "Center") center = s;
    ASSERT_NE(center, nullptr);
    float x = center->transform().position().x;
    // Beside the beam, not under it: only the ground hit can reach it.
    TestEnemy e = spawnEnemy(w, x + 0.5f);
    auto& laser = weapon<pb::Laser>(w, &BusController::lasersManager);
    laser.HitGround(muzzleAt(w, x));
    // The hit is worked out inside the call: no frame has run, yet the enemy is already dead.
    EXPECT_TRUE(e.dead());
    auto hits = rootsNamed(w.scene(), "LaserHit");
    ASSERT_EQ(hits.size(), 1u);
    // A mark at ground level shows that the beam went through the school instead of ending on its
    // roof.
    EXPECT_NEAR(hits[0]->transform().position().y, kGroundTop, 0.05);
}

TEST(Laser, ABeamStopsAtALiveBodyPart) {
    TestWorld w(busBattle(2, 2));
    quietField(w);
    TestEnemy under = spawnEnemy(w, -3);
    // Half a unit to the side, the distance at which a ground hit kills in the test above. Its
    // survival therefore proves that the ground was not struck.
    TestEnemy beside = spawnEnemy(w, -2.5f);
    auto& laser = weapon<pb::Laser>(w, &BusController::lasersManager);
    laser.isFreezing = true;
    laser.HitGround(muzzleAt(w, -3));
    EXPECT_TRUE(under.dead());
    // The ground was not struck: no blast around it and no ice.
    EXPECT_FALSE(beside.dead());
    EXPECT_EQ(countNamed(w.scene(), "FreezingPatch"), 0);
    // isFreezing changes the name of the mark even where no ice forms.
    auto hits = rootsNamed(w.scene(), "LaserFreezeHit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_GT(hits[0]->transform().position().y, kGroundTop + 0.2f);
}

// The beam ends on the remains but their torso does not move yet: to be found.
TEST(Laser, ABeamThrowsADeadBodyUp) {
    TestWorld w(busBattle(2, 0));
    quietField(w);
    TestEnemy e = spawnEnemy(w, -13);
    e.logic().Die(false, false, false);
    w.frames(2);
    pb::Body* torso = e.torso.get();
    ASSERT_NE(torso, nullptr);
    pb::Vec2 at = torso->object().transform().position2D();
    auto& laser = weapon<pb::Laser>(w, &BusController::lasersManager);
    laser.HitGround(muzzleAt(w, at.x));
    w.frames(2);
    EXPECT_GT(torso->velocity().y, 1.0f);
    auto hits = rootsNamed(w.scene(), "LaserHit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_GT(hits[0]->transform().position().y, kGroundTop + 0.05f);
}

TEST(Laser, APupilIsKilledAsAWhole) {
    TestWorld w(busBattle(2, 0));
    quietField(w);
    pb::Scene& s = w.scene();
    s.beginBuild();
    SceneObject& pupil = s.create("SchoolBoyTest");
    pupil.transform().setPosition({-3, kGroundTop + 0.5f, 0});
    pupil.add<pb::Body>(pb::BodyType::Kinematic);
    pupil.add<pb::BoxCollider>(pb::Vec2{0.4f, 1});
    // The body and collider sit on the parent and the Enemy on its child, so a beam that meets the
    // collider has to find the logic below it.
    SceneObject& logic = s.create("logic", &pupil);
    auto& enemy = logic.add<pb::Enemy>();
    enemy.ableToRun = false;
    s.endBuild();
    TestEnemy beside = spawnEnemy(w, -2.5f);
    weapon<pb::Laser>(w, &BusController::lasersManager).HitGround(muzzleAt(w, -3));
    EXPECT_TRUE(enemy.isDead);
    EXPECT_FALSE(beside.dead());  // the beam ended on the pupil
}

TEST(Laser, OnlyGroundHitsFreeze) {
    TestWorld w(busBattle(2, 2));
    quietField(w);
    auto& laser = weapon<pb::Laser>(w, &BusController::lasersManager);
    laser.isFreezing = true;
    // Nothing alive was placed at -12, so the beam reaches the ground and leaves ice, unlike the
    // same setting over a living enemy.
    laser.HitGround(muzzleAt(w, -12));
    EXPECT_EQ(countNamed(w.scene(), "FreezingPatch"), 1);
}

TEST(Laser, TheLongBurstEndsWithFiveBeamsFromTheRightGun) {
    TestWorld w(busBattle(2, 1));
    quietField(w);
    auto& laser = weapon<pb::Laser>(w, &BusController::lasersManager);
    // Our own muzzles far apart: each beam's mark tells which gun fired.
    laser.point1 = &muzzleAt(w, -14);
    // The muzzles stand at -14 and -10, so -12, halfway between, separates their marks.
    laser.point2 = &muzzleAt(w, -10);
    laser.ShootLonger();
    std::string order;
    size_t seen = 0;
    for (int f = 0; f < 200; ++f) {
        w.frames(1);
        auto hits = rootsNamed(w.scene(), "LaserHit");
        // Marks past `seen` are new since the last frame. This needs new marks to come last among
        // the roots and old ones to stay while the burst lasts.
        for (size_t i = seen; i < hits.size(); ++i)
            order += hits[i]->transform().position().x < -12 ? '1' : '2';
        seen = std::max(seen, hits.size());
    }
    // Ten beams: the first five alternate, 1 2 1 2 1, and the last five all come from point2.
    EXPECT_EQ(order, "1212122222");
}

// ---- dynamite --------------------------------------------------------------------

TEST(Dynamite, LittleTntsComeOutOfACraterOnTheGroundOnly) {
    TestWorld w(busBattle(3, 1));
    quietField(w);
    // The blast in the air goes first, because both cases count the same object name: with 0 here,
    // the 3 below can only come from the blast on the ground.
    pb::ImpactSpawner& air = standingProjectile(w, "DYNAMITE0", {-12, 0});
    air.ToThrowTnts = true;
    air.Explode({-12, 0, 0});
    EXPECT_EQ(countNamed(w.scene(), "DYNLITTLE FROM IMPACT"), 0);
    pb::ImpactSpawner& ground = standingProjectile(w, "DYNAMITE1", {-12, kOnGround});
    ground.ToThrowTnts = true;
    ground.Explode({-12, kOnGround, 0});
    EXPECT_EQ(countNamed(w.scene(), "DYNLITTLE FROM IMPACT"), 3);
}

TEST(Dynamite, ASplitStickBecomesFiveLittleTntsAfterHalfASecond) {
    TestWorld w(busBattle(3, 2));
    quietField(w);
    auto& dynamite = weapon<pb::Dynamite>(w, &BusController::dynamiteManager);
    dynamite.ShootSplit();
    SceneObject* stick = dynamite.curDynamite.get();
    ASSERT_NE(stick, nullptr);
    w.step(0.45);
    EXPECT_EQ(countNamed(w.scene(), "DYNLITTLE SPLITTING (5)"), 0);
    // Taken at the last moment the stick is known to exist, to compare with the pieces it turns
    // into.
    pb::Vec2 v = stick->get<pb::Body>()->velocity();
    w.step(0.1);
    auto littles = rootsNamed(w.scene(), "DYNLITTLE SPLITTING (5)");
    ASSERT_EQ(littles.size(), 5u);
    // Unlike a split bomb, which falls on beside its children, the stick is used up.
    EXPECT_FALSE(dynamite.curDynamite);
    // They fall with the stick and spread out sideways.
    float lo = 1e9f, hi = -1e9f;
    for (SceneObject* t : littles) {
        pb::Vec2 tv = t->get<pb::Body>()->velocity();
        // Falling speeds are negative, so "less than half" means faster than half: with the stick
        // at -4, each piece must be below -2.
        EXPECT_LT(tv.y, v.y * 0.5f);
        lo = std::min(lo, tv.x);
        hi = std::max(hi, tv.x);
    }
    // The widest difference in sideways speed is tested, not each piece, so one of them may drop
    // nearly straight.
    EXPECT_GT(hi - lo, 0.5f);
}

TEST(Dynamite, BigDynamiteThrowsFiveOnTheGroundOnly) {
    TestWorld w(busBattle(3, 0));
    quietField(w);
    SceneObject* big = w.engine().templates().spawn("BigDynamite", {-12, 0, 0});
    ASSERT_NE(big, nullptr);
    big->get<pb::Body>()->setConstraints(pb::Body::FreezeAll);
    // One object serves both cases. No frame runs between the two calls, so it is still there for
    // the second.
    big->get<pb::ImpactSpawner>()->Explode({-12, 0, 0});
    EXPECT_EQ(countNamed(w.scene(), "DYNLITTLE FROM BIIIG IMPACT"), 0);
    big->get<pb::ImpactSpawner>()->Explode({-12, kOnGround, 0});
    EXPECT_EQ(countNamed(w.scene(), "DYNLITTLE FROM BIIIG IMPACT"), 5);
}

// ---- blasters --------------------------------------------------------------------

TEST(Blasters, ADefaultBurstThrowsFourWithinThreeQuartersOfASecond) {
    TestWorld w(busBattle(4, 0));
    quietField(w);
    auto& blasters = weapon<pb::Blasters>(w, &BusController::blastersManager);
    blasters.Shoot();
    double first = -1, last = -1, t = 0;
    int seen = 0;
    while (t < 3) {
        w.frames(1);
        t += 1.0 / 60;
        // `number` goes up with each throw, so a rise seen after a frame dates the throw to that
        // frame.
        if (blasters.number > seen) {
            seen = blasters.number;
            if (first < 0) first = t;
            last = t;
        }
    }
    EXPECT_EQ(seen, 4);
    // The tolerance is a little over one frame (1/60 = 0.0167 s), the finest step the loop can
    // see. Without a throw, `first` stays at -1 and fails here.
    EXPECT_NEAR(first, 0.5, 0.02);
    EXPECT_LE(last - first, 0.75 + 0.02);
}

TEST(Blasters, WildFireComesFromWildFireGrenadesOnly) {
    TestWorld w(busBattle(4, 2));
    quietField(w);
    // Both grenades get the same place and the same fireParticle, so the difference must come from
    // the kind of grenade. The plain one goes first, while a count of zero still means something.
    pb::ImpactSpawner& plain = standingProjectile(w, "GRENADE0", {-12, kOnGround});
    plain.fireParticle = "BurningPatch";
    plain.Explode({-12, kOnGround, 0});
    EXPECT_EQ(countNamed(w.scene(), "BurningPatch"), 0);
    pb::ImpactSpawner& wild = standingProjectile(w, "GRENWILD1", {-12, kOnGround});
    wild.fireParticle = "BurningPatch";
    wild.Explode({-12, kOnGround, 0});
    EXPECT_EQ(countNamed(w.scene(), "BurningPatch"), 1);
}

// ---- every bus with the pilot ------------------------------------------------------

struct PilotCase {
    int bus, alteration;
};

// Adds nothing of its own; it exists to hand a PilotCase to the test.
class EveryWeaponKills : public ::testing::TestWithParam<PilotCase> {};

TEST_P(EveryWeaponKills, OnLevelThreeWithinFortySeconds) {
    PilotCase c = GetParam();
    pb::Options o{};
    o.headless = true;
    // The pilot needs this option, which TestWorld::Config does not offer, so the game is built
    // directly here.
    o.autoplay = true;
    o.seed = 1;
    o.lang = "en";
    o.scene = std::string("Scene");
    std::string b = std::to_string(c.bus);
    o.sets = {{"currentLevel", 3},
              {"currentModel", c.bus},
              {b, 1},
              {b + "currentAlteration", c.alteration}};
    auto game = std::make_unique<pb::Game>(o, pb::PreferenceStore::openMemory());
    pb::Engine& engine = game->engine();
    // Plays 60 frames at a time until the engine's own clock reaches 40. The clock decides, not a
    // count of frames, so a run in which game time lags simply takes more rounds.
    while (engine.clock().time() < 40)
        pb::Loop::runFixed(engine, 60);
    int kills = game->state()["battle"]["campaign"]["enemiesKilled"].get<int>();
    EXPECT_GE(kills, 1) << "bus " << c.bus << " alteration " << c.alteration;
}

// Four buses with three alterations give 12 separate games. Bus 0 is not among them; its bombs are
// covered in BombTest.cpp. A new bus or alteration has to be added here by hand.
INSTANTIATE_TEST_SUITE_P(BusesAndAlterations, EveryWeaponKills,
                         ::testing::Values(PilotCase{1, 0}, PilotCase{1, 1}, PilotCase{1, 2},
                                           PilotCase{2, 0}, PilotCase{2, 1}, PilotCase{2, 2},
                                           PilotCase{3, 0}, PilotCase{3, 1}, PilotCase{3, 2},
                                           PilotCase{4, 0}, PilotCase{4, 1}, PilotCase{4, 2}));
