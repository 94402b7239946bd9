#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/engine/Log.h"

using namespace pb;
using pbtest::ContactLog;
using pbtest::PhysicsFixture;

namespace {

// Walks its object along x every physics step, as enemies do.
class Walker : public Component {
  public:
    explicit Walker(float walkSpeed) : speed(walkSpeed) {}
    void onPhysicsStep() override {
        transform().translateWorld({speed * engine().clock().deltaTime(), 0, 0});
    }
    float speed;
};

// Destroys the other object, or its own, when a contact begins.
class Destroyer : public Component {
  public:
    explicit Destroyer(bool own) : own_(own) {}
    void onTriggerBegin(Collider& other) override { act(other); }
    void onCollisionBegin(const Collision& c) override { act(*c.other); }

  private:
    void act(Collider& other) { scene().destroy(own_ ? &object() : &other.object()); }
    bool own_;
};

// The lines of `log` with consecutive duplicates counted: {"TB x", "TS x" x3} -> "TB x|TS x*3".
std::string summary(const ContactLog& log) {
    std::string out;
    for (size_t i = 0; i < log.lines.size();) {
        size_t j = i;
        while (j < log.lines.size() && log.lines[j] == log.lines[i])
            ++j;
        if (!out.empty()) out += "|";
        out += log.lines[i];
        if (j - i > 1) out += "*" + std::to_string(j - i);
        i = j;
    }
    return out;
}

}  // namespace

TEST(Contacts, KinematicReachMeetsStaticSchoolBeginStayEveryStepEnd) {
    PhysicsFixture w;
    SceneObject& school = w.wall("School", {5, 1}, {2, 2});
    ContactLog& schoolLog = school.add<ContactLog>();
    SceneObject& reach = w.object("reach", {0, 1});
    reach.add<Body>(BodyType::Kinematic);
    reach.add<BoxCollider>(Vec2{0.5f, 0.5f}).setTrigger(true);
    ContactLog& reachLog = reach.add<ContactLog>();
    Walker& walker = reach.add<Walker>(5.f);  // 0.1 per step

    int steps = 0;
    while (reachLog.count("TB School") == 0 && steps < 100) {
        w.steps(1);
        ++steps;
    }
    ASSERT_EQ(reachLog.count("TB School"), 1);
    EXPECT_NEAR(reach.transform().position().x, 3.75f, 0.11f);
    // Standing still inside: Stay every step.
    walker.speed = 0;
    w.steps(10);
    EXPECT_EQ(summary(reachLog), "TB School|TS School*11");
    walker.speed = 5;
    w.steps(40);  // through the far side at x = 6.25
    EXPECT_EQ(reachLog.count("TE School"), 1);
    EXPECT_EQ(reachLog.lines.back(), "TE School");
    // The school's side hears the same, with the reach as the other collider.
    ASSERT_EQ(schoolLog.lines.size(), reachLog.lines.size());
    EXPECT_EQ(schoolLog.lines.front(), "TB reach");
    EXPECT_EQ(schoolLog.lines.back(), "TE reach");
    EXPECT_EQ(w.physics->touchingPairs(), 0u);
}

TEST(Contacts, TriggersMeetWhateverTheBodyTypes) {
    struct Case {
        BodyType a, b;
        bool bodyless;  // b has no body at all
    };
    const Case cases[] = {
        {BodyType::Kinematic, BodyType::Kinematic, false},
        {BodyType::Kinematic, BodyType::Static, false},
        {BodyType::Static, BodyType::Static, true},
        {BodyType::Dynamic, BodyType::Static, true},
        {BodyType::Dynamic, BodyType::Kinematic, false},
    };
    for (const Case& c : cases) {
        PhysicsFixture w;
        w.physics->setGravity({0, 0});
        SceneObject& a = w.box("a", {0, 0}, {1, 1}, c.a);
        a.get<BoxCollider>()->setTrigger(true);
        ContactLog& log = a.add<ContactLog>();
        if (c.bodyless)
            w.wall("b", {0.8f, 0}, {1, 1});
        else
            w.box("b", {0.8f, 0}, {1, 1}, c.b);
        w.steps(3);
        EXPECT_EQ(summary(log), "TB b|TS b*3") << static_cast<int>(c.a) << static_cast<int>(c.b);
    }
}

TEST(Contacts, CollisionReportsPointsNormalAndTheSpeedOfTheHit) {
    PhysicsFixture w;
    SceneObject& ground = w.wall("ground", {0, -0.5f}, {20, 1});
    ContactLog& groundLog = ground.add<ContactLog>();
    SceneObject& crate = w.box("crate", {0, 3});
    ContactLog& crateLog = crate.add<ContactLog>();
    w.seconds(1.5);
    ASSERT_EQ(crateLog.begins.size(), 1u);
    const Collision& hit = crateLog.begins[0];
    EXPECT_EQ(&hit.otherObject(), &ground);
    EXPECT_EQ(hit.otherBody(), nullptr);
    EXPECT_EQ(hit.self, crate.get<Collider>());
    EXPECT_NEAR(hit.normal.x, 0.f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);  // out of the ground, towards the crate
    ASSERT_EQ(hit.pointCount, 2);
    for (const Collision::Point& p : hit.contacts()) {
        EXPECT_NEAR(p.point.y, 0.f, 0.03f);
        EXPECT_NEAR(std::abs(p.point.x), 0.5f, 0.03f);
    }
    // Falling 2.5 units: about 7 units per second, measured before the bounce.
    EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2 * 9.81f * 2.5f), 0.3f);
    ASSERT_EQ(groundLog.begins.size(), 1u);
    EXPECT_NEAR(groundLog.begins[0].normal.y, -1.f, 1e-4f);
    EXPECT_NEAR(groundLog.begins[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
    int stays = crateLog.count("CS ground");
    w.steps(5);
    EXPECT_EQ(crateLog.count("CS ground"), stays + 5);  // resting, even asleep
    crate.transform().setPosition({0, 10, 0});
    w.steps(1);
    EXPECT_EQ(crateLog.lines.back(), "CE ground");
    EXPECT_EQ(groundLog.lines.back(), "CE crate");
}

TEST(Contacts, TheBodyObjectHearsItsChildCollidersToo) {
    PhysicsFixture w;
    w.wall("ground", {0, -0.5f}, {20, 1});
    SceneObject& bomb = w.object("BombOrdinary0", {0, 2});
    bomb.add<Body>();
    ContactLog& bodyLog = bomb.add<ContactLog>();
    SceneObject& shell = w.object("shell", {0, 2}, &bomb);
    shell.add<CircleCollider>(0.25f);
    ContactLog& shellLog = shell.add<ContactLog>();
    w.seconds(1);
    EXPECT_EQ(bodyLog.count("CB ground"), 1);
    EXPECT_EQ(shellLog.count("CB ground"), 1);
}

TEST(Contacts, DestroyingTheOtherInsideAHookEndsAtOnce) {
    for (bool otherFirst : {false, true}) {
        PhysicsFixture w;
        SceneObject* target = otherFirst ? &w.wall("target", {0.8f, 0}, {1, 1}) : nullptr;
        SceneObject& hunter = w.box("hunter", {0, 0}, {1, 1}, BodyType::Kinematic);
        hunter.get<BoxCollider>()->setTrigger(true);
        ContactLog& hunterLog = hunter.add<ContactLog>();
        hunter.add<Destroyer>(false);
        if (!target) target = &w.wall("target", {0.8f, 0}, {1, 1});
        std::vector<std::string> targetLines;  // the target's log goes with it
        target->add<ContactLog>(&targetLines);
        ObjectRef ref = target;
        w.steps(1);
        // Begin, then End in the same step: no Stay with an object on its way out.
        EXPECT_EQ(summary(hunterLog), "TB target|TE target");
        EXPECT_LE(targetLines.size(), 1u);  // at most the Begin it heard first
        w.frame();
        EXPECT_FALSE(ref);
        w.steps(3);
        EXPECT_EQ(summary(hunterLog), "TB target|TE target");
        EXPECT_EQ(w.physics->touchingPairs(), 0u);
    }
}

TEST(Contacts, AProjectileThatDestroysItselfOnImpactEndsItsContacts) {
    PhysicsFixture w;
    SceneObject& ground = w.wall("ground", {0, -0.5f}, {20, 1});
    ContactLog& groundLog = ground.add<ContactLog>();
    SceneObject& bomb = w.object("BombOrdinary0", {0, 2});
    bomb.add<Body>();
    bomb.add<CircleCollider>(0.25f);
    bomb.add<Destroyer>(true);
    ObjectRef ref = &bomb;
    w.seconds(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(summary(groundLog), "CB BombOrdinary0|CE BombOrdinary0");
    EXPECT_EQ(w.physics->bodyCount(), 0u);
}

TEST(Contacts, SwitchingAColliderOffEndsAtOnceAndOnBeginsAgain) {
    PhysicsFixture w;
    SceneObject& school = w.wall("School", {0, 0}, {2, 2});
    SceneObject& reach = w.object("reach", {1.5f, 0});
    reach.add<Body>(BodyType::Kinematic);
    BoxCollider& box = reach.add<BoxCollider>(Vec2{0.5f, 0.5f});
    box.setTrigger(true);
    ContactLog& log = school.add<ContactLog>();
    w.steps(2);
    EXPECT_TRUE(log.lines.empty());
    box.setSize({1.5f, 0.5f});  // a reach that grows (a longer weapon)
    w.steps(2);
    EXPECT_EQ(summary(log), "TB reach|TS reach*2");
    box.setEnabled(false);
    EXPECT_EQ(log.lines.back(), "TE reach");  // not waiting for a step
    w.steps(2);
    EXPECT_EQ(log.count("TS reach"), 2);
    box.setEnabled(true);
    w.steps(1);
    EXPECT_EQ(log.count("TB reach"), 2);
    box.setSize({0.5f, 0.5f});
    w.steps(1);
    EXPECT_EQ(log.lines.back(), "TE reach");
    // Trigger to solid: a different kind of contact, so the trigger one ends.
    box.setSize({1.5f, 0.5f});
    w.steps(1);
    log.clear();
    reach.setActive(false);
    EXPECT_EQ(summary(log), "TE reach");
}

TEST(Contacts, DeactivatingAnObjectInsideAHookEndsItsOtherContacts) {
    PhysicsFixture w;
    w.physics->setGravity({0, 0});
    // An enemy dies when its reach touches the hanging timber; the enemy's
    // logic object is switched off inside the hook.
    class Killer : public Component {
      public:
        void onTriggerBegin(Collider& other) override {
            if (other.object().name == "enemy") other.object().setActive(false);
        }
    };
    SceneObject& timber = w.box("timber", {0, 0}, {1, 1}, BodyType::Kinematic);
    timber.get<BoxCollider>()->setTrigger(true);
    timber.add<Killer>();
    SceneObject& school = w.wall("School", {1.4f, 0}, {1, 1});
    ContactLog& schoolLog = school.add<ContactLog>();
    SceneObject& enemy = w.box("enemy", {0.7f, 0}, {0.5f, 0.5f}, BodyType::Kinematic);
    enemy.get<BoxCollider>()->setTrigger(true);
    // Both contacts begin in the same step; the school's is withdrawn before
    // it is heard, so the school hears neither Begin nor End.
    w.steps(2);
    EXPECT_FALSE(enemy.activeInHierarchy());
    EXPECT_EQ(summary(schoolLog), "");
    EXPECT_EQ(w.physics->touchingPairs(), 0u);
    // Back again: the school hears it begin; switched off again: it ends.
    enemy.transform().setPosition({1.4f, 0, 0});
    enemy.setActive(true);
    w.steps(1);
    EXPECT_EQ(summary(schoolLog), "TB enemy|TS enemy");
    enemy.setActive(false);
    EXPECT_EQ(summary(schoolLog), "TB enemy|TS enemy|TE enemy");
}

TEST(Contacts, CollidersMadeBeforeTheWorldStillPairOneByOne) {
    // The world numbers its colliders; ones made before it existed are
    // numbered as they go in, each apart from the others.
    Engine engine;
    engine.scenes().add("T", [](Scene&) {});
    engine.loadSceneNow("T");
    std::vector<Collider*> early;
    ContactLog* log = nullptr;
    {
        LogCapture quiet;  // "No physics world" for each, for now
        for (int i = 0; i < 3; ++i) {
            SceneObject& o = engine.scene().create("early" + std::to_string(i));
            o.transform().setPosition({0.5f * static_cast<float>(i), 0, 0});
            o.add<Body>(BodyType::Kinematic);
            early.push_back(&o.add<BoxCollider>());
            early.back()->setTrigger(true);
            if (i == 1) log = &o.add<ContactLog>();
        }
    }
    PhysicsWorld& world = engine.addSystem(std::make_unique<PhysicsWorld>());
    world.setGravity({0, 0});
    for (Collider* c : early) {
        c->object().get<Body>()->setEnabled(false);
        c->object().get<Body>()->setEnabled(true);
        c->setEnabled(false);
        c->setEnabled(true);
    }
    engine.frame(Loop::kFixedFrame);
    engine.frame(Loop::kFixedFrame);
    EXPECT_EQ(log->count("TB early0"), 1);
    EXPECT_EQ(log->count("TB early2"), 1);
    EXPECT_EQ(world.touchingPairs(), 3u);
}
