/*
 * Checks the Himichka, who stops far from her target and throws poison flasks at it. A cycle
 * starts with a flask in her hand, goes on to a throw after 3.5 seconds, and repeats every four;
 * the tests step to chosen points of that cycle and count flasks, attacks and hits. Schools are
 * made as tagged dummies, and their name decides what their fall does to her reach. The flask and
 * the cloud it leaves are also followed on their own, up to the moment they disappear.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyHimichkaController.h"
#include "enemies/EnemyWorld.h"
#include "enemies/Poison.h"
#include "enemies/PoisonParticle.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"

using pb::EnemyHimichkaController;
using pbtest::EnemyWorld;

namespace {

pb::DamageDummy& school(EnemyWorld& w, const char* name, float nearSide, float width = 4) {
    pb::DamageDummy& d = w.wall(nearSide, true, width);
    d.object().name = name;
    d.object().tag = "school";
    return d;
}

// Flasks are found among the scene's roots by the start of their name. One still held is a root
// too and counts; one about to be destroyed does not.
int flasksIn(pb::Scene& s) {
    int n = 0;
    for (pb::SceneObject* r : s.roots())
        if (r->name.rfind("POISON FOR", 0) == 0 && !r->destroyPending()) ++n;
    return n;
}

}  // namespace

TEST(EnemyHimichka, ThrowsAFlaskEveryFourSecondsFromAfar) {
    EnemyWorld w;
    pb::DamageDummy& c = school(w, "Center", 5.5f);
    auto* root = w.spawn("EnemyHimichka", 0);
    auto* e = EnemyWorld::logic<EnemyHimichkaController>(root);
    ASSERT_NE(e, nullptr);
    w.world().frames(3);
    // Her reach meets a school five and a half units away: she stops at once.
    EXPECT_EQ(e->TargetToDamage(), &c.object());
    EXPECT_TRUE(e->isDamaging);
    EXPECT_EQ(e->speed, 0);
    // Held for 3.5 seconds, then thrown: nothing lands before.
    w.step(3.4);
    EXPECT_EQ(c.hits, 0);
    EXPECT_EQ(flasksIn(w.scene()), 1);
    w.step(8.6);
    EXPECT_EQ(e->attacktimes, 3);
    // Throws fall at about 3.5, 7.5 and 11.5 seconds. After twelve seconds the third flask may
    // still be in the air, so two hits are as right as three.
    EXPECT_GE(c.hits, 2);
    EXPECT_LE(c.hits, 3);
    EXPECT_FLOAT_EQ(c.lastDamage, e->damage);
}

TEST(EnemyHimichka, TheFlaskBreaksOnTheFirstSchoolOrBoxItPasses) {
    EnemyWorld w;
    pb::DamageDummy& far = school(w, "Center", 5.5f);
    auto* root = w.spawn("EnemyHimichka", 0);
    auto* e = EnemyWorld::logic<EnemyHimichkaController>(root);
    w.world().frames(3);
    ASSERT_EQ(e->TargetToDamage(), &far.object());
    // A box stands up in the flask's way once she has chosen her target.
    pb::DamageDummy& box = w.wall(2.5f, true, 1);
    box.object().name = "box1";
    // Enough for the first throw at 3.5 seconds to land, and too short for the second at 7.5,
    // hence exactly one hit.
    w.step(4.5);
    EXPECT_EQ(box.hits, 1);
    EXPECT_EQ(far.hits, 0);
    // Its cloud hangs on the box until the box goes.
    pb::PoisonParticle* cloud = nullptr;
    for (pb::SceneObject* r : w.scene().roots())
        if (auto* p = r->get<pb::PoisonParticle>()) cloud = p;
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->ObjectToAttach.get(), &box.object());
    // The Ref can be asked after the cloud is destroyed; the raw pointer could not.
    pb::Ref<pb::PoisonParticle> kept = cloud;
    box.object().setActive(false);
    w.world().frames(2);
    EXPECT_FALSE(kept);
}

TEST(EnemyHimichka, ASideSchoolFallingShrinksHerReach) {
    for (const char* name : {"Left", "Right", "Center"}) {
        SCOPED_TRACE(name);
        EnemyWorld w;
        pb::DamageDummy& s = school(w, name, 5.5f);
        auto* e = EnemyWorld::logic<EnemyHimichkaController>(w.spawn("EnemyHimichka", 0));
        w.world().frames(3);
        ASSERT_EQ(e->TargetToDamage(), &s.object());
        // Copied before the school falls, since the collider itself is changed by stopDamaging.
        pb::Vec2 size = e->triggerCollider->size(), offset = e->triggerCollider->offset();
        s.object().setActive(false);  // collapsed
        e->stopDamaging();
        bool side = std::string(name) != "Center";
        // The box loses 5 in width and its centre moves back by 2.5, so the rear edge stays in
        // place and the front edge comes in by the full 5.
        EXPECT_FLOAT_EQ(e->triggerCollider->size().x, size.x - (side ? 5.f : 0.f));
        EXPECT_FLOAT_EQ(e->triggerCollider->offset().x, offset.x - (side ? 2.5f : 0.f));
        EXPECT_EQ(e->TargetToDamage(), nullptr);
        EXPECT_EQ(e->speed, e->initialSpeed);
    }
}

TEST(EnemyHimichka, StoppingWhileHoldingDestroysTheFlaskUnthrown) {
    EnemyWorld w;
    pb::DamageDummy& c = school(w, "Center", 5.5f);
    auto* e = EnemyWorld::logic<EnemyHimichkaController>(w.spawn("EnemyHimichka", 0));
    // Well before the throw at 3.5 seconds, so the flask is still in her hand.
    w.step(1.5);
    ASSERT_EQ(flasksIn(w.scene()), 1);
    c.setCanBeDamaged(false);  // nothing to take up again
    e->stopDamaging();
    w.world().frames(1);
    EXPECT_EQ(flasksIn(w.scene()), 0);
    w.step(4);
    EXPECT_EQ(c.hits, 0);
    // An attack is counted when it begins: the one broken off stays counted, and no new one has
    // started.
    EXPECT_EQ(e->attacktimes, 1);
}

TEST(EnemyHimichka, AFlaskThatMeetsNothingIsGoneAfterEightSeconds) {
    EnemyWorld w;
    pb::SceneObject* flask = w.engine().templates().spawn("PoisonFlask", {0, 20, 0});
    ASSERT_NE(flask, nullptr);
    // Nobody throws this flask, so the test sets the two things that put it in flight: a dynamic
    // body and the flag.
    flask->get<pb::Body>()->setType(pb::BodyType::Dynamic);
    flask->get<pb::Poison>()->startedFlying = true;
    pb::ObjectRef kept = flask;
    // The two steps bracket the limit: still there at 7.9 seconds, gone at 8.1.
    w.step(7.9);
    EXPECT_TRUE(kept);
    w.step(0.2);
    EXPECT_FALSE(kept);
}
