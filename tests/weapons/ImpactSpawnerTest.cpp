/*
 * Drives projectiles, blasts and their after-effects through a simulated battle scene and reads
 * the outcome from enemies, log, prefs, sounds, haptics and the camera. Each world is emptied by
 * quietField before anything is placed, so a count can only come from what the case put there. A
 * blast is reached either by dropBomb, where physics delivers the hit, or by standingProjectile,
 * where the case calls Explode, Collision or DelayExplosion itself. The multi-kill counters and
 * the haptic counts are static, so cases that depend on a starting value set it first.
 */
#include <gtest/gtest.h>

#include "bus/BusController.h"
#include "platform/device/Haptics.h"
#include "platform/physics/Collision.h"
#include "services/AudioManager.h"
#include "weapons/WeaponsWorld.h"

using pb::BusController;
using pb::ImpactSpawner;
using pbtest::TestWorld;
using namespace weaponstest;

namespace {

// A bomb from the template, dropped at a point with a speed, as the launcher
// would name it.
pb::SceneObject& dropBomb(TestWorld& w, pb::Vec2 at, pb::Vec2 velocity = {0, -6},
                          float radius = 0.6f) {
    pb::SceneObject* bomb = w.engine().templates().spawn("BombOrdinary", {at, 0});
    // The blast's sound and haptic are chosen by this name, so it must be one the spawner
    // recognises.
    bomb->name = "BombOrdinary0";
    bomb->get<pb::Body>()->setVelocity(velocity);
    bomb->get<pb::Body>()->setMass(0.3f);
    // Replaces the template's radius, so a case's distances hold whatever the template is tuned
    // to.
    bomb->get<ImpactSpawner>()->explosionRadius = radius;
    return *bomb;
}

}  // namespace

TEST(ImpactSpawner, BombOnAGroupKillsEveryoneInTheRadiusAsOneMultiKill) {
    TestWorld w(battle());
    quietField(w);
    // All three stand within 0.45 of the drop at x = 9, inside the 0.6 radius; the fourth enemy,
    // at 11.5, is 2.5 away and must survive.
    std::vector<RealEnemy> near = {spawnReal(w, "EnemyStandart", 9),
                                   spawnReal(w, "EnemyStandart", 9.45f),
                                   spawnReal(w, "EnemyStandart", 8.6f)};
    RealEnemy far = spawnReal(w, "EnemyStandart", 11.5f);
    // Starts below the expected result, so the blast itself has to raise the record to 3.
    BusController::MaxMultiKillCount = 1;
    // A reference that reads null once the bomb is destroyed; a plain pointer would dangle after
    // the step.
    pb::ObjectRef bomb = &dropBomb(w, {9, -2});
    // The fall is 3 units at a starting speed of 6, so the bomb lands and goes off well within the
    // second.
    w.step(1.0);
    EXPECT_EQ(bomb.get(), nullptr);  // it removes itself when it goes off
    for (const RealEnemy& e : near)
        EXPECT_TRUE(e.dead());
    EXPECT_FALSE(far.dead());
    EXPECT_EQ(BusController::currentMultiKillCount, 3);
    EXPECT_EQ(BusController::MaxMultiKillCount, 3);
    EXPECT_EQ(w.prefs().getInt("enemiesKilled"), 3);
    EXPECT_TRUE(pb::AudioManager::instance->isPlaying("Explosion11"));
    // A blast that kills one is no multi-kill; the battle's best stays.
    pb::SceneObject& again = dropBomb(w, {11.5f, -2});
    (void)again;
    w.step(1.0);
    EXPECT_TRUE(far.dead());
    // A single kill leaves the count at 0, not 1, and the record of 3 from the first blast is not
    // lowered.
    EXPECT_EQ(BusController::currentMultiKillCount, 0);
    EXPECT_EQ(BusController::MaxMultiKillCount, 3);
}

TEST(ImpactSpawner, RemainsAlreadyDeadAreThrownInsteadOfKilledAgain) {
    TestWorld w(battle());
    quietField(w);
    RealEnemy e = spawnReal(w, "EnemyStandart", 9);
    w.frames(2);
    e.enemy->Die(false, false, false);
    w.step(1.5);  // the rag doll settles
    ASSERT_TRUE(e.dead());
    // Read after the death has been counted, so a difference at the end could only come from the
    // blast counting the same enemy twice.
    int killed = w.prefs().getInt("enemiesKilled");
    // Drops the lines written by the first death, so the count of one below belongs to this blast
    // alone.
    w.log().clear();
    pb::Body* torso = e.torso()->get<pb::Body>();
    pb::Vec2 at = torso->position();
    // The blast is centred on the torso itself, so even a radius of 0.1 reaches it.
    standingProjectile(w, "BombOrdinary1", at, 0.1f).Explode({at, 0});
    EXPECT_EQ(w.log().count("IMPACT FROM SPAWNER!"), 1);
    EXPECT_EQ(BusController::currentMultiKillCount, 0);
    w.frames(2);
    // Upward speed shows that the settled body was thrown, though no kill is counted for it.
    EXPECT_GT(torso->velocity().y, 2);
    EXPECT_EQ(w.prefs().getInt("enemiesKilled"), killed);
}

TEST(ImpactSpawner, ASlowHitDoesNotExplodeTheNextHardOneDoes) {
    TestWorld w(battle());
    quietField(w);
    // Starts just above the ground at a speed of 0.3, so the contact is too gentle to set it off.
    pb::SceneObject& bomb = dropBomb(w, {9, kGroundTop + 0.25f}, {0, -0.3f});
    pb::ObjectRef ref = &bomb;
    w.step(0.5);
    ASSERT_NE(ref.get(), nullptr);  // resting on the ground, unexploded
    // The same bomb is lifted and thrown down: 1.5 units at 4 per second takes less than 0.4 s, so
    // the hard hit falls inside the half-second step. It also shows that the earlier soft hit did
    // not use the bomb up.
    bomb.transform().setPosition({9, kGroundTop + 1.5f, 0});
    bomb.get<pb::Body>()->setVelocity({0, -4});
    w.step(0.5);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(countNamed(w.scene(), "BombExplosion"), 1);
}

TEST(ImpactSpawner, CollisionsCountByMaskCooldownAndThreshold) {
    TestWorld w(battle());
    quietField(w);
    // Hits handed straight to the handler: one contact, the ground's normal.
    auto hit = [&](ImpactSpawner& s, float speed, pb::Collider* other) {
        pb::Collision c;
        c.other = other;
        c.pointCount = 1;
        c.points[0] = {{9, kGroundTop}, {0, 1}};
        c.normal = {0, 1};
        // Straight against the upward normal, so the whole speed counts as impact and can be
        // compared with the threshold directly.
        c.relativeVelocity = {0, -speed};
        s.Collision(c);
    };
    // The scene's real ground is used because the mask is checked against the layer of the
    // collider that was hit.
    pb::SceneObject* ground = w.scene().find("GroundlineBody");
    ASSERT_NE(ground, nullptr);
    pb::Collider* groundCollider = ground->get<pb::Collider>();

    struct Case {
        const char* what;
        float speed;
        bool groundInMask;
        bool withTemplate;
        int explosions;
    };
    for (Case c : {Case{"hard", 3, true, true, 1}, Case{"below threshold", 0.9f, true, true, 0},
                   Case{"layer not in mask", 3, false, true, 0},
                   Case{"no explosion template", 3, true, false, 0}}) {
        SCOPED_TRACE(c.what);
        ImpactSpawner& s = standingProjectile(w, "BombOrdinary5", {9, -3});
        if (!c.withTemplate) s.explosionTemplate.clear();
        // Every layer but the ground's stays in the mask, so a refused hit can only be due to that
        // one layer.
        if (!c.groundInMask) s.mask = pb::LayerMask::all().without(layer("Scenery"));
        // Rows are compared by difference, so a blast left over from an earlier row would not be
        // counted again.
        int before = countNamed(w.scene(), "BombExplosion");
        hit(s, c.speed, groundCollider);
        hit(s, c.speed, groundCollider);  // within the delay: ignored
        EXPECT_EQ(countNamed(w.scene(), "BombExplosion") - before, c.explosions);
        if (c.explosions) {
            // The blast sits against the normal, into what was hit.
            pb::SceneObject* blast = rootsNamed(w.scene(), "BombExplosion").back();
            // With the normal pointing up, the blast is moved down from the contact by the offset,
            // to -5 - offset.
            EXPECT_NEAR(blast->transform().position().y, kGroundTop - s.offset, 1e-4);
            // The cooldown still holds its full value, as no time has passed since the first hit;
            // that is what makes the second one ignored.
            EXPECT_FLOAT_EQ(s.cooldown, s.delay);
        }
        // Rows that do not explode would otherwise leave their projectile standing in the scene
        // for the next row.
        w.scene().destroy(&s.object());
        w.step(3.0);  // explosions fade away
    }
}

TEST(ImpactSpawner, SoundAndHapticByProjectileName) {
    struct Case {
        const char* name;
        std::vector<const char*> sounds;  // one of them plays
        // Exact numbers of haptics expected, so a second one or one of the wrong strength fails
        // the row.
        int light, medium;
    };
    // Similar names are told apart, case included: "BigDynamite" and "DYNAMITE2" play different
    // sounds. "Rock" matches nothing and gives no haptic.
    const std::vector<Case> cases = {
        {"BombOrdinary12", {"Explosion11"}, 0, 1},
        {"BombOrdinary SPLITTING", {"Explosion11"}, 0, 1},
        {"BigDynamite", {"Explosion11"}, 0, 1},
        {"BombFire", {"FireExplosion"}, 0, 1},
        {"ToyGunBall3", {"Explosion4"}, 0, 1},
        {"DYNAMITE2", {"Explosion3"}, 0, 1},
        {"DYNLITTLE FROM IMPACT", {"Explosion6", "Explosion7"}, 1, 0},
        {"GRENADE4", {"Explosion5"}, 1, 0},
        {"GRENWILD4", {"Explosion2"}, 1, 0},
        {"Rock", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so a sound still playing from the previous projectile cannot
        // satisfy this one.
        TestWorld w(battle({}, /*haptics=*/true));
        quietField(w);
        pb::Haptics::resetCounts();
        standingProjectile(w, c.name, {9, 2}).Explode({9, 2, 0});
        auto* audio = pb::AudioManager::instance;
        bool played = false;
        for (const char* s : c.sounds)
            played = played || audio->isPlaying(s);
        EXPECT_EQ(played, !c.sounds.empty());
        EXPECT_EQ(pb::Haptics::given(pb::Haptics::Impact::Light), c.light);
        EXPECT_EQ(pb::Haptics::given(pb::Haptics::Impact::Medium), c.medium);
    }
}

TEST(ImpactSpawner, HapticsObeyTheSwitchAndTheDevice) {
    for (bool device : {true, false}) {
        TestWorld w(battle({}, device));
        quietField(w);
        pb::Haptics::resetCounts();
        // Switched off, even a device with haptics gives none. The count is not reset afterwards,
        // so the 1 expected later comes from the second blast alone.
        pb::Haptics::setEnabled(false);
        standingProjectile(w, "BombOrdinary0", {9, 2}).Explode({9, 2, 0});
        EXPECT_EQ(pb::Haptics::given(pb::Haptics::Impact::Medium), 0);
        pb::Haptics::setEnabled(true);
        standingProjectile(w, "BombOrdinary1", {9, 2}).Explode({9, 2, 0});
        EXPECT_EQ(pb::Haptics::given(pb::Haptics::Impact::Medium), device ? 1 : 0);
    }
}

TEST(ImpactSpawner, FireOnlyOnTheGroundForTheChosenBusAndAFireTemplate) {
    struct Case {
        const char* name;
        int model;
        // The key begins with the bus model it belongs to. The row with model 1 sets model 0's
        // alteration, which must have no effect on the chosen bus.
        const char* alterationKey;
        int alteration;
        float y;
        // Whether the projectile is given a fire template; without one nothing burns, even when
        // all else fits.
        bool namesFire;
        bool fire;
    };
    const Case cases[] = {
        {"BombFire", 0, "0currentAlteration", 1, kOnGround, true, true},
        {"BombFire", 0, "0currentAlteration", 1, kGroundTop + 0.3f, true, false},  // in the air
        {"BombOrdinary3", 0, "0currentAlteration", 0, kOnGround, true, false},
        // An ability's grenade while the fire bomb bus is chosen.
        {"GRENADE2", 0, "0currentAlteration", 1, kOnGround, true, true},
        {"GRENADE2", 0, "0currentAlteration", 1, kOnGround, false, false},
        {"BombFire", 1, "0currentAlteration", 1, kOnGround, true, false},  // another bus
        // The wild-fire blasters: their own grenades burn, plain ones do not.
        {"GRENWILD7", 4, "4currentAlteration", 2, kOnGround, true, true},
        {"GRENADE7", 4, "4currentAlteration", 2, kOnGround, true, false},
        {"MORTIRA GRENADE", 4, "4currentAlteration", 2, kOnGround, true, false},
        {"GRENWILD7", 4, "4currentAlteration", 1, kOnGround, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " model " + std::to_string(c.model) + " y " +
                     std::to_string(c.y));
        TestWorld w(battle({{"currentModel", c.model}, {c.alterationKey, c.alteration}}));
        quietField(w);
        // Height decides too: -5.1, just inside the ground, can burn, while -4.7 counts as in the
        // air.
        ImpactSpawner& s = standingProjectile(w, c.name, {9, c.y});
        if (c.namesFire) s.fireParticle = "BurningPatch";
        s.Explode({9, c.y, 0});
        EXPECT_EQ(countNamed(w.scene(), "BurningPatch"), c.fire ? 1 : 0);
    }
}

TEST(ImpactSpawner, DelayedExplosionGrowsRisesAndBlowsUpWider) {
    TestWorld w(battle());
    quietField(w);
    // Nothing to hit at the point: the projectile grows for two seconds.
    TestEnemy bystander = spawnEnemy(w, 10.2f);
    // The bystander is 1.2 away sideways alone, out of reach of the starting radius of 0.6 but
    // within the final 2.6.
    ImpactSpawner& s = standingProjectile(w, "ToyGunChicken", {9, -2.5f}, 0.6f);
    s.toDelay = true;
    auto& body = s.object().add<pb::Body>();
    // Without gravity, the height measured after one second is due to the rise alone.
    body.setGravityScale(0);
    s.object().add<pb::BoxCollider>();
    int impacts = 0;
    s.onImpact.push_back([&](ImpactSpawner&) { ++impacts; });
    s.DelayExplosion({9, -2.5f});
    EXPECT_TRUE(w.log().contains("todelay"));
    EXPECT_TRUE(s.startedDelayAnimation);
    EXPECT_FALSE(s.toDelay);
    EXPECT_FALSE(s.object().get<pb::BoxCollider>()->enabled());
    w.step(1.0);
    EXPECT_NEAR(s.transform().position().y, -2.5f + ImpactSpawner::kRiseSpeed, 0.02f);
    EXPECT_EQ(impacts, 0);
    // Brings the total to 2.1 s, just past the two seconds of growth, so exactly one impact must
    // have been reported.
    w.step(1.1);
    EXPECT_EQ(impacts, 1);
    EXPECT_NEAR(s.explosionRadius, 2.6f, 1e-4);
    EXPECT_TRUE(bystander.dead());  // beyond the first radius, inside the grown one

    // An enemy at the point dies at once, with blood; solid scenery explodes.
    struct Case {
        pb::Vec2 point;
        bool enemy;
        const char* line;
    };
    // The first point, at y = -4.1, lies inside the enemy's torso box, which spans -4.3 to -3.6.
    // The second is 0.1 inside the ground.
    for (Case c : {Case{{12, kGroundTop + 0.9f}, true, "ENEMY collision"},
                   Case{{6, kOnGround}, false, "something else collision"}}) {
        SCOPED_TRACE(c.line);
        TestEnemy e;
        if (c.enemy) e = spawnEnemy(w, c.point.x);
        w.frames(2);
        // The first projectile logged "todelay" in this same world, so the check that it is absent
        // needs an empty log.
        w.log().clear();
        ImpactSpawner& d = standingProjectile(w, "ToyGunBlueBird", c.point, 0.3f);
        d.toDelay = true;
        d.DelayExplosion(c.point);
        EXPECT_TRUE(w.log().contains(c.line));
        EXPECT_FALSE(w.log().contains("todelay"));
        if (c.enemy) {
            EXPECT_TRUE(e.dead());
            EXPECT_TRUE(w.log().contains("RANDOM BLOOD COME FROM PARTSOF ENEMY!"));
            EXPECT_TRUE(w.log().contains("IMPACT FROM PARTSOFENEMY"));
        }
    }
}

TEST(BombExplosion, ShakesThePictureAndLeavesTheCameraWhereItWas) {
    TestWorld w(battle());
    quietField(w);
    pb::SceneObject& cam = w.tagged("MainCamera");
    // Local position, because the parent may move during the test and only the shake should be
    // measured.
    pb::Vec3 rest = cam.transform().localPosition();
    w.engine().templates().spawn("BombExplosion", {9, kOnGround, 0});
    w.frames(3);
    // Starts while the first shake is running; if it took the shaken place as the one to return
    // to, the camera would end up displaced.
    w.engine().templates().spawn("BombExplosion", {7, kOnGround, 0});  // they overlap
    float furthest = 0;
    for (int i = 0; i < 12; ++i) {
        w.frames(1);
        // The largest distance over several frames is kept, since a shaking camera can be close to
        // its rest place in any single one.
        furthest = std::max(furthest, (cam.transform().localPosition() - rest).length());
    }
    EXPECT_GT(furthest, 0.02f);
    // The rig that follows the bus moves the camera's parent meanwhile; the
    // camera's own place comes back exactly.
    w.step(0.5);
    EXPECT_EQ(cam.transform().localPosition(), rest);
}
