/*
 * Damages the three schools of a battle, Left, Center and Right, and checks the marks, ruins, bars
 * and losses that follow. The tests get a running world from battle(), hit a school through
 * takeDamage or let an enemy from enemyAt do it, and read the result back from the scene through
 * lookOf, ruinOf and barOf. Health and the lost flag are static in PlayerController, so they
 * outlive a single world and battle() has to refill the health first. Checks right after a hit run
 * without a step in between, which proves the effect happened inside the call; w->step is used
 * where something needs time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "enemies/Enemy.h"
#include "levels/DefectManager.h"
#include "levels/School.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "scenery/cirScript.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::DefectManager;
using pb::Enemy;
using pb::PlayerController;
using pb::SceneObject;
using pb::School;
using pbtest::TestWorld;

namespace {

// The defaults give an online campaign battle. Tests fill the fields by position, so the order
// mode, offline matters.
struct Battle {
    std::string mode = "Campaign";
    bool offline = false;
};

// A battle a moment after its start, every school whole.
std::unique_ptr<TestWorld> battle(Battle b = {}) {
    // The schools read their health as they are made, before the set-up
    // resets it: a battle always starts from whole schools.
    PlayerController::SetFullHpSchool();
    auto w = std::make_unique<TestWorld>(
        TestWorld::battle({{"currentLevel", 3}, {"currentMode", b.mode}}, b.offline));
    // These 0.1 seconds have already run when a test gets the world; its own steps come on top of
    // them.
    w->step(0.1);
    return w;
}

// Throws on an unknown name, so callers can use the result without a null check. The tests look a
// school up while it still stands and keep the reference past its fall, when the object is
// inactive.
SceneObject& building(TestWorld& w, const char* name) {
    for (SceneObject* s : w.scene().findAllWithTag("school"))
        if (s->name == name) return *s;
    throw std::runtime_error(std::string("no school named ") + name);
}

School& school(TestWorld& w, const char* name) {
    return *building(w, name).get<School>();
}

// Visible means active along the whole parent chain and holding at least one enabled sprite, on
// the object or below it. Null counts as not shown, so the result of findChild can be passed
// straight in.
bool shown(SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    for (auto* sr : o->getAllInChildren<pb::SpriteRenderer>())
        if (sr->enabled()) return true;
    return false;
}

// A count of the damage marks on one building, taken as plain numbers so that the looks before and
// after a hit can be compared.
struct Look {
    int blocks = 0, brokenWindows = 0, fires = 0, waving = 0, dark = 0;
    bool clockBroken = false, signBroken = false, smash = false;
};

Look lookOf(SceneObject& b) {
    Look l;
    // A whole school shows none of the container's blocks, so this counts only those a damage step
    // has revealed.
    for (SceneObject* block : b.findChild("Container")->children())
        l.blocks += shown(block);
    for (SceneObject* part : b.children()) {
        const std::string& n = part->name;
        // The rfind call with position 0 is a starts-with test. Names such as WindowSmash1 share
        // the prefix, so a part without a WindowBroken child is passed over.
        if (n.rfind("Window", 0) == 0 && part->findChild("WindowBroken"))
            l.brokenWindows += shown(part->findChild("WindowBroken"));
        // Fires count by their own switch and not by a visible sprite, so this number does not
        // depend on the parents being active.
        if (n.rfind("Fire", 0) == 0) l.fires += part->activeSelf();
        // One such part can add to both counts: a visible SOS goes to waving, a Light switched off
        // goes to dark. The Light child must exist, as it is used without a check.
        if (n.rfind("Enviroment", 0) == 0) {
            l.waving += shown(part->findChild("SOS"));
            l.dark += !part->findChild("Light")->activeSelf();
        }
    }
    // Broken means swapped: the destroyed clock is seen and the whole one is not. Both showing
    // together does not count.
    l.clockBroken = shown(b.findChild("DestroyedClock")) && !shown(b.findChild("Clock"));
    l.signBroken = shown(b.findChild("DestroyedTab")) && !shown(b.findChild("Tab"));
    l.smash = shown(b.findChild("WindowSmash1")) || shown(b.findChild("WindowSmash2"));
    return l;
}

// The ruin is a sibling of the building, not a child, so it can be seen while the building itself
// is inactive.
SceneObject* ruinOf(SceneObject& b) {
    return b.parent()->findChild("Ruin");
}

// Also a sibling under the shared parent, which is why the bar has to be checked separately after
// a fall.
SceneObject* barOf(SceneObject& b) {
    return b.parent()->findChild("HealthBar");
}

// The tag sits on the parent and the panel is its first child, so the tests read the child's own
// switch to tell open from closed.
SceneObject* secondChancePanel(TestWorld& w) {
    return w.tagged("Secondchance").child(0);
}

// An enemy standing just outside a school's wall, walking into it.
pb::Enemy& enemyAt(TestWorld& w, float x, bool fromRight) {
    pb::Scene& s = w.scene();
    s.beginBuild();
    SceneObject& root = s.create(fromRight ? "TestEnemyRight" : "TestEnemy");
    // The enemy is two objects: the root carries the tag, position and body, while the logic child
    // carries the Enemy component, the ENEMY layer and the trigger collider.
    root.tag = "Enemy";
    root.transform().setPosition({x, -4.4f, 0});
    // Half a turn about the vertical axis makes an enemy placed on the right walk left.
    if (fromRight) root.transform().setLocalEuler({0, 180, 0});
    root.add<pb::Body>(pb::BodyType::Kinematic);
    SceneObject& logic = s.create("logic", &root);
    logic.tag = "logic";
    logic.setLayer(pb::PhysicsWorld::current()->layers().index("ENEMY"));
    auto& e = logic.add<pb::Enemy>();
    e.speed = 1;
    // One hit takes a hundredth of a full health of 1, so a short contact shows as a loss without
    // bringing the school near its fall.
    e.damage = 0.01f;
    e.cooldownTime = 0.2f;
    logic.add<pb::BoxCollider>(pb::Vec2{0.6f, 1.4f}).setTrigger(true);
    s.endBuild();
    return e;
}

}  // namespace

TEST(School, StartsWholeWithTheDamageMarksHiddenAndEveryPartOnTheSchoolLayer) {
    auto w = battle();
    for (const char* name : {"Left", "Center", "Right"}) {
        SCOPED_TRACE(name);
        SceneObject& b = building(*w, name);
        Look l = lookOf(b);
        // No count can be negative, so a sum of 0 proves that each of them is 0.
        EXPECT_EQ(l.blocks + l.brokenWindows + l.fires + l.waving + l.dark, 0);
        // The destroyed clock and tab are checked directly, because clockBroken and signBroken
        // would also be false if the broken and the whole part were showing together.
        EXPECT_FALSE(l.smash || shown(b.findChild("DestroyedClock")) ||
                     shown(b.findChild("DestroyedTab")));
        EXPECT_GE(b.findChild("Container")->children().size(), 27u);
        // The true argument takes in inactive objects, so the hidden damage marks are checked for
        // their layer as well.
        for (auto* d : b.getAllInChildren<pb::Drawable>(true))
            EXPECT_EQ(d->sortingLayer(), "School");
        EXPECT_FLOAT_EQ(school(*w, name).barFill(), 1);
        EXPECT_FALSE(shown(ruinOf(b)));
    }
    EXPECT_TRUE(shown(building(*w, "Center").findChild("Clock")));
}

TEST(School, OneHitFromFullToAQuarterPassesNinetyToThirtyInOrderAtOnce) {
    auto w = battle();
    SceneObject& b = building(*w, "Center");
    auto& defects = *b.get<DefectManager>();
    school(*w, "Center").takeDamage(0.75f);

    // Nothing has run since the hit: every step acted inside it.
    EXPECT_FLOAT_EQ(PlayerController::centerHP, 0.25f);
    // Index i stands for 90 - 10 * i percent. A health of 25 % is at or below 30 (i = 6) but above
    // 20 (i = 7), so exactly the first seven steps are done.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(defects.done[static_cast<size_t>(i)], i <= 6) << "threshold " << 90 - 10 * i;
    Look l = lookOf(b);
    EXPECT_EQ(l.blocks, 7 * DefectManager::kBlocksPerStep);
    EXPECT_EQ(l.brokenWindows, 3);    // at 70, 50 and 30
    EXPECT_EQ(l.fires, 1);            // at 60
    EXPECT_EQ(l.waving + l.dark, 4);  // at 90 to 60
    EXPECT_TRUE(l.clockBroken);
    EXPECT_TRUE(l.signBroken);
    EXPECT_TRUE(l.smash);
    EXPECT_TRUE(b.findChild("Cracks1")->activeSelf());
    EXPECT_TRUE(b.findChild("Cracks2")->activeSelf());

    // A step is never taken twice: the next hit above 20 % changes nothing.
    school(*w, "Center").takeDamage(0.02f);
    // The health is now 0.23, still between the thresholds 30 and 20, so no new step is due.
    Look again = lookOf(b);
    EXPECT_EQ(again.blocks, l.blocks);
    EXPECT_EQ(again.brokenWindows, l.brokenWindows);
    EXPECT_EQ(again.fires, l.fires);

    // The blocks break off and fall to the ground.
    std::vector<std::pair<SceneObject*, float>> fallen;
    // Heights are noted before time runs, and only for blocks on show; the hidden ones are not
    // expected to fall.
    for (SceneObject* block : b.findChild("Container")->children())
        if (shown(block)) fallen.emplace_back(block, block->transform().position().y);
    w->step(2.5);
    for (auto [block, startY] : fallen) {
        float y = block->transform().position().y;
        // The first check proves that the block moved from where it was, the second that it came
        // down low enough whatever height it started from.
        EXPECT_LT(y, startY - 0.2f) << block->name;
        EXPECT_LT(y, -3.8f) << block->name;
    }
    // 1 - 0.75 - 0.02 leaves 0.23; the tolerance allows for rounding over the two subtractions.
    EXPECT_NEAR(school(*w, "Center").barFill(), 0.23f, 1e-5);
}

TEST(School, EachThresholdActsTheFirstTimeTheHealthIsAtOrBelowIt) {
    struct Case {
        std::vector<float> hits;
        int stepsDone;
    };
    // 0.1 lands on 90 % exactly and counts, in one hit or in two halves, while 0.09 leaves 91 %
    // and does not. 0.2 and 0.15 leave 65 %, passing 90, 80 and 70. 0.95 leaves 5 %, below all
    // nine.
    for (const Case& c : {Case{{0.1f}, 1}, Case{{0.05f, 0.05f}, 1}, Case{{0.09f}, 0},
                          Case{{0.2f, 0.15f}, 3}, Case{{0.95f}, 9}}) {
        auto w = battle();
        auto& defects = *building(*w, "Right").get<DefectManager>();
        for (float h : c.hits)
            school(*w, "Right").takeDamage(h);
        int done = 0;
        for (bool d : defects.done)
            done += d;
        EXPECT_EQ(done, c.stepsDone) << "after " << c.hits.size() << " hits";
    }
}

TEST(School, ASideSchoolFallsAloneAndItsEnemiesWalkOnToTheNext) {
    auto w = battle();
    pb::Enemy& e = enemyAt(*w, -10.1f, false);
    w->step(1.0);
    // An assertion, because the release checked below means nothing unless the enemy is already
    // hitting the school.
    ASSERT_TRUE(e.isDamaging);
    EXPECT_LT(PlayerController::leftHP, 1);

    SceneObject& left = building(*w, "Left");
    School& leftSchool = *left.get<School>();
    leftSchool.takeDamage(1);
    EXPECT_TRUE(w->log().contains("destroyed Left"));
    // The enemy had already taken some health, so a hit of 1 is more than was left; the health
    // stops at 0 and does not go negative.
    EXPECT_FLOAT_EQ(PlayerController::leftHP, 0);
    EXPECT_TRUE(school(*w, "Center").CanBeDamaged());
    EXPECT_FALSE(left.activeInHierarchy());
    EXPECT_FALSE(barOf(left)->activeSelf());
    EXPECT_TRUE(shown(ruinOf(left)));
    // No step has run since the hit, so the fall itself released the enemy: it stops damaging and
    // has its initial speed back at once.
    EXPECT_FALSE(e.isDamaging);
    EXPECT_FLOAT_EQ(e.speed, e.initialSpeed);

    // Nothing else is lost: the battle goes on and the others stand whole.
    EXPECT_FALSE(PlayerController::Lost);
    EXPECT_FLOAT_EQ(PlayerController::centerHP, 1);
    EXPECT_FLOAT_EQ(PlayerController::rightHP, 1);
    EXPECT_FALSE(secondChancePanel(*w)->activeSelf());

    // The enemy walks across the ruin and starts on the centre school.
    w->step(5.5);
    EXPECT_FLOAT_EQ(PlayerController::leftHP, 0);
    EXPECT_TRUE(e.isDamaging);
    EXPECT_LT(PlayerController::centerHP, 1);
    leftSchool.takeDamage(1);  // a fallen school does not fall twice
    EXPECT_EQ(w->log().count("destroyed Left"), 1);
}

TEST(School, AnEnemyFrozenAtASideSchoolThatFallsWalksOnWhenItThaws) {
    auto w = battle();
    pb::Enemy& e = enemyAt(*w, -10.1f, false);
    w->step(1.0);
    ASSERT_TRUE(e.isDamaging);
    // Slowing the enemy also marks it as frozen, which is the state this test needs at the moment
    // of the fall.
    e.DecreaseSpeed(0.5f);
    ASSERT_TRUE(e.IsFreezed);
    // Frozen, it is not hitting when the school falls, and so is not told to stop.
    School& left = school(*w, "Left");
    left.takeDamage(1);
    ASSERT_TRUE(left.destroyed);
    // Half a second beyond the slow-down, so the thaw has surely happened by the checks.
    w->step(Enemy::kSlowSeconds + 0.5);
    // Thawed, it has nothing left to hit there: the ruin keeps its 0.
    EXPECT_FALSE(e.IsFreezed);
    EXPECT_FLOAT_EQ(PlayerController::leftHP, 0);
    EXPECT_FALSE(e.isDamaging);
    EXPECT_FLOAT_EQ(e.speed, e.initialSpeed);
    // A direct hit on the fallen school must leave the health at 0, not at -0.5.
    left.takeDamage(0.5f);
    EXPECT_FLOAT_EQ(PlayerController::leftHP, 0);
    // And it walks on to the centre school.
    w->step(6);
    EXPECT_TRUE(e.isDamaging);
    EXPECT_LT(PlayerController::centerHP, 1);
    EXPECT_FLOAT_EQ(PlayerController::leftHP, 0);
}

TEST(School, TheCentreSchoolTakesBothSidesWithItAndEndsTheBattle) {
    struct Case {
        Battle battle;
        bool rightFellBefore;
    };
    // None of these cases can open the second chance, being offline or Deathmatch, so the fall of
    // the centre is a loss at once. The middle case brings the right school down beforehand.
    for (const Case& c : {Case{{"Campaign", true}, false}, Case{{"Campaign", true}, true},
                          Case{{"Deathmatch", false}, false}}) {
        SCOPED_TRACE(c.battle.mode + (c.rightFellBefore ? " after the right one" : ""));
        auto w = battle(c.battle);
        pb::Enemy& e = enemyAt(*w, 5.3f, true);
        SceneObject* sides[] = {&building(*w, "Left"), &building(*w, "Right")};
        SceneObject& centre = building(*w, "Center");
        if (c.rightFellBefore) sides[1]->get<School>()->takeDamage(1);
        // The reference turns false once its object is gone, which is how the reload is noticed
        // below.
        pb::ObjectRef camera = &w->tagged("cameraFollow");

        centre.get<School>()->takeDamage(1);
        EXPECT_TRUE(w->log().contains("destroyed Center"));
        EXPECT_TRUE(PlayerController::Lost);
        EXPECT_FALSE(secondChancePanel(*w)->activeSelf());
        for (SceneObject* b : {sides[0], sides[1], &centre}) {
            EXPECT_TRUE(b->get<School>()->destroyed) << b->name;
            EXPECT_FALSE(b->activeInHierarchy()) << b->name;
            EXPECT_FALSE(barOf(*b)->activeSelf()) << b->name;
            EXPECT_TRUE(shown(ruinOf(*b))) << b->name;
        }
        // The sides fall silently with the centre; they are not "destroyed" on their own.
        EXPECT_EQ(w->log().count("destroyed Left"), 0);
        // With the right school felled first, its own fall has logged one line; the fall of the
        // centre must not add a second.
        EXPECT_EQ(w->log().count("destroyed Right"), c.rightFellBefore ? 1 : 0);
        EXPECT_FALSE(e.ableToDamage);  // cheering, never to hit again

        if (c.battle.mode == "Deathmatch") {
            EXPECT_TRUE(w->log().contains("IF PLAYER LOST DEATHMATCH!!!"));
        } else {
            // The wait is read from the camera component, with 0.8 seconds of margin for the
            // reload itself.
            w->step(w->on<pb::CameraFollow>("cameraFollow").secondsAfterDeath + 0.8);
            EXPECT_FALSE(camera) << "the level reloads";
        }
    }
}

TEST(School, TheSecondChanceIsOfferedOnceOnlineInTheCampaign) {
    struct Case {
        Battle battle;
        bool usedAlready;
        bool offered;
    };
    for (const Case& c :
         {Case{{"Campaign", false}, false, true}, Case{{"Campaign", true}, false, false},
          Case{{"Campaign", false}, true, false}, Case{{"Deathmatch", false}, false, false}}) {
        SCOPED_TRACE(c.battle.mode + (c.battle.offline ? " offline" : "") +
                     (c.usedAlready ? " used" : ""));
        auto w = battle(c.battle);
        // Written in every case, true or false, because the flag is static and would otherwise
        // carry over from the case before.
        PlayerController::HealedByWatchingAd = c.usedAlready;
        School& centre = school(*w, "Center");
        centre.takeDamage(1.5f);
        EXPECT_EQ(secondChancePanel(*w)->activeSelf(), c.offered);
        // An open offer holds the loss back: the fall is logged either way, but the school is
        // destroyed and the battle lost only when nothing is offered.
        EXPECT_EQ(centre.destroyed, !c.offered);
        EXPECT_EQ(PlayerController::Lost, !c.offered);
        EXPECT_TRUE(w->log().contains("destroyed Center"));
    }
}

TEST(School, ARepairedCentreSchoolHasFourFifthsAndKeepsItsBrokenLookWithItsFiresOut) {
    auto w = battle();
    pb::Enemy& e = enemyAt(*w, -5.3f, false);
    // Holds the enemy's root object, so the test can tell after the revival that the whole enemy
    // is gone and not just its logic child.
    pb::ObjectRef enemyRoot = e.mainObject();
    w->step(0.5);
    SceneObject& centre = building(*w, "Center");
    School& s = school(*w, "Center");
    s.takeDamage(1);
    ASSERT_TRUE(secondChancePanel(*w)->activeSelf());
    Look broken = lookOf(centre);
    ASSERT_EQ(broken.fires, 3);

    // Calls the revival directly, with no advert or button involved.
    s.ReviveSchool();
    EXPECT_FLOAT_EQ(PlayerController::centerHP, 0.8f);
    EXPECT_TRUE(PlayerController::HealedByWatchingAd);
    EXPECT_FALSE(secondChancePanel(*w)->activeSelf());
    EXPECT_FALSE(s.destroyed);
    EXPECT_TRUE(centre.activeInHierarchy());
    w->step(0.1);
    EXPECT_FALSE(enemyRoot) << "every enemy is wiped out";
    EXPECT_FLOAT_EQ(s.barFill(), 0.8f);

    Look after = lookOf(centre);
    EXPECT_EQ(after.blocks, broken.blocks);
    EXPECT_EQ(after.brokenWindows, broken.brokenWindows);
    EXPECT_TRUE(after.clockBroken && after.signBroken && after.smash);
    // Looks at emission and not at the active switch: a fire object may stay on as long as it puts
    // out no particles. Inactive particles are included.
    for (SceneObject* part : centre.children())
        for (auto* p : part->getAllInChildren<pb::Particles>(true))
            EXPECT_FALSE(p->isEmitting()) << part->name;

    // The marks stay and nothing repeats; the next fall is final.
    s.takeDamage(0.5f);
    EXPECT_EQ(lookOf(centre).blocks, broken.blocks);
    // Takes the remaining 0.3. The second chance is already used, so this time no panel opens and
    // the battle is lost.
    s.takeDamage(0.5f);
    EXPECT_FALSE(secondChancePanel(*w)->activeSelf());
    EXPECT_TRUE(s.destroyed);
    EXPECT_TRUE(PlayerController::Lost);
}

TEST(School, ListsThatRunOutLeaveTheirStepsWithNothingToDo) {
    auto w = battle();
    SceneObject& b = building(*w, "Center");
    auto& d = *b.get<DefectManager>();
    // The lists are cut shorter than the nine steps need; the hit to 5 % then makes every step ask
    // for its share.
    d.Blocks.resize(2);
    d.Windows.resize(1);
    d.Fire.clear();
    d.Enviroment.clear();
    school(*w, "Center").takeDamage(0.95f);
    Look l = lookOf(b);
    EXPECT_EQ(l.blocks, 2);
    EXPECT_EQ(l.brokenWindows, 1);
    EXPECT_EQ(l.fires, 0);
    EXPECT_EQ(l.waving + l.dark, 0);
    // Steps remove what they use from the lists, so both end up empty.
    EXPECT_TRUE(d.Blocks.empty() && d.Windows.empty());
    // A step with nothing left to take is still marked done. Entries from kThresholds on, if there
    // are some, must stay false.
    for (size_t i = 0; i < d.done.size(); ++i)
        EXPECT_EQ(d.done[i], i < DefectManager::kThresholds) << i;
}

TEST(School, DeathmatchMarksEveryBar) {
    {
        // The inner block destroys this world before the campaign one is made, so the two never
        // share the static state at the same time.
        auto w = battle({"Deathmatch", false});
        for (const char* name : {"Left", "Center", "Right"})
            EXPECT_TRUE(barOf(building(*w, name))->child(1)->activeSelf()) << name;
    }
    auto w = battle();
    EXPECT_FALSE(barOf(building(*w, "Left"))->child(1)->activeSelf());
}

TEST(School, ChildrenRunOutOfTheDoorsAndAreGoneWhenTheirRunIsOver) {
    auto w = battle();
    w->step(2.0);
    struct Kid {
        pb::ObjectRef figure;
        double goneAt;  // seconds from now
    };
    std::vector<Kid> kids;
    for (const char* name : {"Left", "Center", "Right"}) {
        SCOPED_TRACE(name);
        SceneObject* door = building(*w, name).findChild("ChildrenSpawner");
        ASSERT_EQ(door->children().size(), 1u) << "the upper lane starts within two seconds";
        SceneObject* kid = door->child(0);
        float scale = kid->transform().localScale().x;
        EXPECT_TRUE(scale >= 0.4f && scale <= 0.53f) << scale;
        auto* run = kid->get<pb::ClipPlayer>();
        std::string clip = run->currentClip();
        bool center = std::string(name) == "Center";
        if (center)
            EXPECT_EQ(clip, "UpperCenter");
        else
            EXPECT_TRUE(clip == "Upper1" || clip == "Upper2") << clip;
        // The time left is the clip's length less what has already played: a run of 10 seconds
        // that is 3 seconds in ends 7 seconds from now.
        kids.push_back(
            {kid, pb::cirScript::runFor(true, center, clip == "Upper2").seconds - run->time()});
    }
    // Time only moves forward, so the child whose run ends first has to be checked first.
    std::sort(kids.begin(), kids.end(),
              [](const Kid& a, const Kid& b) { return a.goneAt < b.goneAt; });
    double now = 0;
    for (const Kid& k : kids) {
        // For a first child due at 5 seconds the world runs to 4.9, where the figure must still
        // exist, and then to 5.1, where it must be gone.
        w->step(std::max(0.0, k.goneAt - 0.1 - now));
        EXPECT_TRUE(k.figure);
        w->step(0.2);
        EXPECT_FALSE(k.figure);
        now = k.goneAt + 0.1;
    }
}
