/*
 * Kills enemies in a headless world and checks what becomes of their bodies, joints, blood and
 * weapon, then tests a timed joint release and an effect that follows an enemy. The usual path is
 * to spawn a root, step briefly, take PartsOfEnemy from the root and the logic from its first
 * child, call Die, and read bodies, hinges and log. Settings on the parts have to be in place
 * before the call that reads them, mostly Die. Each world is built afresh, so log lines and
 * objects do not carry over between cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/BloodPart.h"
#include "enemies/EnemyWorld.h"
#include "enemies/FollowEnemy.h"
#include "enemies/detachThrowTime.h"
#include "platform/physics/Body.h"
#include "platform/physics/Hinge.h"
#include "platform/render/Animator.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

using pb::BloodPart;
using pb::Body;
using pb::BodyType;
using pb::Hinge;
using pb::PartsOfEnemy;
using pbtest::EnemyWorld;

namespace {

// Counts scene roots, not effects: a root with three EnemyBlood objects below it still adds one.
// That is enough for a caller that only asks whether there is blood.
int bloodEffects(pb::Scene& s) {
    int n = 0;
    for (pb::SceneObject* root : s.roots())
        if (root->findDescendant("EnemyBlood")) ++n;
    return n;
}

// A torn joint stays on its object as a disabled Hinge, so only enabled ones count. The count
// before Die minus the count after it gives the joints lost.
int hingesOn(pb::SceneObject* root) {
    int n = 0;
    for (Hinge* h : root->getAllInChildren<Hinge>(true))
        n += h->enabled() ? 1 : 0;
    return n;
}

}  // namespace

TEST(PartsOfEnemy, DeathTurnsTheSkeletonIntoARagDollThatFallsAndGoes) {
    EnemyWorld w;
    auto* root = w.spawn("EnemyStandart", 0);
    PartsOfEnemy* parts = EnemyWorld::parts(root);
    ASSERT_NE(parts, nullptr);
    w.step(0.5);
    ASSERT_GE(parts->rbs.size(), 11u);
    EXPECT_EQ(parts->rbs[0]->object().name, "Body");
    for (auto& b : parts->rbs)
        EXPECT_EQ(b->type(), BodyType::Kinematic);
    EXPECT_FALSE(parts->deadEyes->activeSelf());

    // Taken while the bodies are still kinematic; the fall is measured against this height.
    float standing = parts->rbs[0]->object().transform().position().y;
    EnemyWorld::logic(root)->Die(false, false, false);
    EXPECT_FALSE(parts->logicObject->activeSelf());
    EXPECT_FALSE(root->get<pb::Animator>()->enabled());
    EXPECT_FALSE(parts->currentEyes->activeSelf());
    EXPECT_TRUE(parts->deadEyes->activeSelf());
    // The switch to dynamic happens inside Die, so it is checked without a step in between.
    for (auto& b : parts->rbs) {
        EXPECT_EQ(b->type(), BodyType::Dynamic);
        EXPECT_FLOAT_EQ(b->mass(), PartsOfEnemy::kPartMass);
        EXPECT_FLOAT_EQ(b->gravityScale(), 1);
    }
    int remains = w.layer("IgnorePlayerAndEnemy");
    EXPECT_EQ(parts->rbs[0]->object().layer(), remains);
    EXPECT_EQ(parts->rbs[PartsOfEnemy::kWeaponIndex]->object().layer(), w.layer("EnemyParts"));

    // It collapses onto the ground and lies there in one piece.
    w.step(2.5);
    pb::Vec2 torso = parts->rbs[0]->object().transform().position2D();
    EXPECT_LT(torso.y, standing - 0.2f);
    EXPECT_GT(torso.y, EnemyWorld::kGroundY - 0.1f);
    EXPECT_LT(std::fabs(torso.x), 1.5f);
    // The two anchors of a joint coincide while it holds; a gap of 0.05 or more would mean the
    // doll is coming apart.
    for (Hinge* h : root->getAllInChildren<Hinge>())
        EXPECT_LT(distance(h->worldAnchor(), h->connectedWorldAnchor()), 0.05f) << h->object().name;
    EXPECT_LT(parts->rbs[0]->velocity().length(), 0.3f);

    // 2.5 seconds have already passed since Die, so this ends 0.1 seconds after the removal is
    // due: for a limit of 10 it would step 7.6. The root is gone afterwards, so root and parts
    // must not be used again.
    w.step(parts->secondsToDisappear - 2.5 + 0.1);
    EXPECT_EQ(w.scene().find("EnemyStandart"), nullptr);
}

// Die clears the half turn of the root, yet the head must keep its place and stay mirrored, so the
// turn has to survive further down the hierarchy.
TEST(PartsOfEnemy, RemainsOfAnEnemyFromTheRightStayWhereItFell) {
    EnemyWorld w;
    auto* root = w.spawn("EnemyStandart", 3, true);
    w.step(0.5);
    PartsOfEnemy* parts = EnemyWorld::parts(root);
    pb::SceneObject& head = parts->rbs[1]->object();
    // Read directly before Die with no step between, so any shift found below comes from Die
    // itself.
    pb::Vec2 before = head.transform().position2D();
    ASSERT_TRUE(head.transform().mirrored());
    EnemyWorld::logic(root)->Die(false, false, false);
    EXPECT_EQ(root->transform().localEuler(), pb::Vec3{});
    EXPECT_LT(distance(head.transform().position2D(), before), 1e-4f);
    EXPECT_TRUE(head.transform().mirrored());
    w.step(2.5);
    EXPECT_GT(parts->rbs[0]->object().transform().position().x, 1.5f);
}

// The torso is rbs[0] in both runs and only its name differs. Under another name the kick is lost
// and an error logged, but the enemy still dies and its body still turns dynamic.
TEST(PartsOfEnemy, TheKickNeedsATorsoNamedBody) {
    for (bool named : {true, false}) {
        SCOPED_TRACE(named);
        EnemyWorld w;
        auto* root = w.spawn("EnemyStandart", 0);
        w.step(0.1);
        PartsOfEnemy* parts = EnemyWorld::parts(root);
        Body* torso = parts->rbs[0].get();
        if (!named) torso->object().name = "Torso";
        EnemyWorld::logic(root)->Die(true, false, false);
        EXPECT_TRUE(w.world().log().contains("IMPACT FROM PARTSOFENEMY"));
        EXPECT_EQ(w.world().log().contains("error"), !named);
        // Kept short so that gravity has little time to eat into the upward speed of the kick.
        w.step(0.05);
        // Kicked, the doll flies up; otherwise it only starts to fall.
        if (named) {
            EXPECT_GT(torso->velocity().y, 2);
        } else {
            EXPECT_LT(torso->velocity().y, 0.5f);
        }
        EXPECT_TRUE(EnemyWorld::logic(root)->IsDead());
        EXPECT_EQ(torso->type(), BodyType::Dynamic);
    }
}

TEST(PartsOfEnemy, JointsTearOffByTheirRules) {
    struct Case {
        BloodPart::DetachingRules rule;
        bool alwaysOff, neverOff;
    };
    using R = BloodPart::DetachingRules;
    // Two rules are certain and are checked exactly; Default is left to chance and gets a range.
    for (Case c : {Case{R::necessaryDetaching, true, false}, Case{R::forbidDetaching, false, true},
                   Case{R::Default, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        EnemyWorld w;
        int off = 0, total = 0;
        for (int i = 0; i < 6; ++i) {
            auto* root = w.spawn("EnemyStandart", static_cast<float>(i * 3));
            w.step(0.05);
            PartsOfEnemy* parts = EnemyWorld::parts(root);
            // Set before Die, because the joints are released within that call.
            for (auto& b : parts->elementsWithBloodPart)
                b->detachingRules = c.rule;
            EnemyWorld::logic(root)->Die(false, true, false);
            for (auto& b : parts->elementsWithBloodPart) {
                EXPECT_FALSE(b->EnableDetachingBone);
                EXPECT_FALSE(b->EnableBlood);
                ++total;
                off += b->BoneToDetach->enabled() ? 0 : 1;
            }
        }
        if (c.alwaysOff) {
            EXPECT_EQ(off, total);
        }
        if (c.neverOff) {
            EXPECT_EQ(off, 0);
        }
        if (!c.alwaysOff && !c.neverOff) {
            // One in three, near enough, over 54 joints.
            EXPECT_GT(off, 7);
            // With 6 enemies of 9 joints the mean is 18, and the two limits let 8 to 31 pass. For
            // independent draws the deviation is about 3.5, so a miss is rare.
            EXPECT_LT(off, 32);
        }
    }
}

// Both rules can take the head off, but only the chance of Default also throws it upwards.
TEST(PartsOfEnemy, OnlyALimbTornOffByChanceGetsAPush) {
    using R = BloodPart::DetachingRules;
    for (R rule : {R::Default, R::necessaryDetaching}) {
        SCOPED_TRACE(static_cast<int>(rule));
        EnemyWorld w;
        Body* limb = nullptr;
        // By chance a head comes off about one time in three, so several enemies may be needed.
        // All ten keep theirs with a probability of (2/3)^10, under 2 percent.
        for (int i = 0; i < 10 && !limb; ++i) {
            auto* root = w.spawn("EnemyStandart", static_cast<float>(i * 3));
            w.step(0.05);
            // Comes before Release because it makes the bodies dynamic, and a kinematic one would
            // not answer a push.
            EnemyWorld::logic(root)->Die(false, false, false);
            for (auto& b : EnemyWorld::parts(root)->elementsWithBloodPart) {
                if (b->object().name != "Head") continue;
                b->detachingRules = rule;
                b->EnableBlood = false;
                b->Release();
                if (!b->BoneToDetach->enabled()) limb = b->object().get<Body>();
            }
        }
        ASSERT_NE(limb, nullptr);
        // One frame is enough to show a push, while a head that merely came loose has hardly begun
        // to fall.
        w.world().frames(1);
        if (rule == R::Default) {
            EXPECT_GT(limb->velocity().y, 2);
        } else {
            EXPECT_LT(limb->velocity().y, 0.5f);
        }
    }
}

// The switches on PartsOfEnemy outrank the rule of the joint: when they are off, even
// necessaryDetaching tears nothing.
TEST(PartsOfEnemy, AnEnemyWithoutBloodNeverBleedsNorLosesLimbs) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        EnemyWorld w;
        int bled = 0;
        int lost = 0;
        for (int i = 0; i < 5; ++i) {
            auto* root = w.spawn("EnemyStandart", static_cast<float>(i * 3));
            PartsOfEnemy* parts = EnemyWorld::parts(root);
            parts->enableBlood = enabled;
            parts->enableDetachingBone = enabled;
            for (auto& b : parts->elementsWithBloodPart)
                b->detachingRules = BloodPart::DetachingRules::necessaryDetaching;
            w.step(0.05);
            int joints = hingesOn(root);
            EnemyWorld::logic(root)->Die(true, true, true);
            lost += joints - hingesOn(root);
            w.world().frames(1);
            // The count covers the whole scene, including blood left from earlier enemies, so the
            // largest value is kept instead of a sum.
            bled = std::max(bled, bloodEffects(w.scene()));
        }
        EXPECT_EQ(bled > 0, enabled);
        EXPECT_EQ(lost > 0, enabled);
        // This line is logged with blood on or off, so it is no sign of bleeding.
        EXPECT_TRUE(w.world().log().contains("RANDOM BLOOD COME FROM PARTSOF ENEMY!"));
    }
}

TEST(PartsOfEnemy, TheWeaponIsThrownAndDrawnBehindInBattleOnly) {
    for (bool menu : {false, true}) {
        SCOPED_TRACE(menu);
        EnemyWorld w;
        auto* root = w.spawn("EnemyStandart", 0);
        EnemyWorld::logic(root)->isMenuScene = menu;
        w.step(0.1);
        PartsOfEnemy* parts = EnemyWorld::parts(root);
        Body* weapon = parts->rbs[PartsOfEnemy::kWeaponIndex].get();
        ASSERT_NE(weapon, nullptr);
        pb::SceneObject& o = weapon->object();
        auto* sr = o.get<pb::SpriteRenderer>();
        int order = sr->orderInLayer();
        // The collider sits on the body's own object if that is called WEAPON, otherwise on its
        // first child.
        pb::BoxCollider* box =
            o.name == "WEAPON" ? o.get<pb::BoxCollider>() : o.child(0)->get<pb::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EnemyWorld::logic(root)->Die(false, false, false);
        EXPECT_EQ(sr->orderInLayer(), menu ? order : order - PartsOfEnemy::kWeaponOrderDrop);
        // As a trigger the weapon would fall through the ground; it has to turn solid to land.
        EXPECT_FALSE(box->isTrigger());
        w.step(0.05);
        // Off it goes, up and spinning, and lands on the ground.
        EXPECT_GT(weapon->velocity().y, 2);
        // The spin may go either way, hence the absolute value.
        EXPECT_GT(std::fabs(weapon->angularVelocity()), 10);
        w.step(3);
        EXPECT_GT(o.transform().position().y, EnemyWorld::kGroundY - 0.5f);
        EXPECT_LT(weapon->velocity().length(), 0.2f);
    }
}

TEST(DetachThrowTime, LetsThePartGoAfterSevenToTwelveSeconds) {
    EnemyWorld w;
    pb::SceneObject& holder = w.scene().create("Holder");
    holder.add<Body>(BodyType::Kinematic);
    pb::SceneObject& part = w.scene().create("Part", &holder);
    part.add<Body>();
    auto& hinge = part.add<Hinge>();
    hinge.setConnectedBody(holder.get<Body>());
    auto& timer = part.add<pb::detachThrowTime>();
    w.step(0.05);
    EXPECT_GE(timer.time, pb::detachThrowTime::kMinSeconds);
    EXPECT_LE(timer.time, pb::detachThrowTime::kMaxSeconds);
    // With 0.05 seconds already run, this stops 0.15 before the release and the next step ends
    // 0.15 after it. For a time of 9 the checks fall at 8.85 and 9.15.
    w.step(timer.time - 0.2);
    EXPECT_TRUE(hinge.enabled());
    w.step(0.3);
    EXPECT_FALSE(hinge.enabled());
}

// While the enemy lives the effect sits on its position. Once it is destroyed, the effect's own
// emitter and the one on its child must both stop emitting.
TEST(FollowEnemy, FollowsAndThenLetsItsDropsFall) {
    EnemyWorld w;
    auto* root = w.spawn("SchoolBoy", 0);
    pb::SceneObject& fx = w.scene().create("Fx");
    auto& own = fx.add<pb::Particles>();
    pb::SceneObject& first = w.scene().create("First", &fx);
    auto& child = first.add<pb::Particles>();
    fx.add<pb::FollowEnemy>().enemyToFollow = root;
    w.step(1);
    EXPECT_LT(distance(fx.transform().position2D(), root->transform().position2D()), 1e-4f);
    EXPECT_TRUE(own.isEmitting());
    w.scene().destroy(root);
    w.step(0.1);
    EXPECT_FALSE(own.isEmitting());
    EXPECT_FALSE(child.isEmitting());
}
