#pragma once

#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/PartsOfEnemy.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestWorld.h"
#include "weapons/ImpactSpawner.h"

namespace weaponstest {

// The battle's ground line has its top at this height.
constexpr float kGroundTop = -5;
// A blast point on the ground: a hit on the ground line sits 0.1 into it.
constexpr float kOnGround = kGroundTop - 0.1f;

// The battle scene with no enemies walking in on their own, so that a case
// sees only what it places.
inline pbtest::TestWorld::Config battle(std::vector<pb::Options::Set> sets = {},
                                        bool haptics = false) {
    sets.push_back({"currentLevel", 3});
    pbtest::TestWorld::Config c = pbtest::TestWorld::battle(std::move(sets));
    c.haptics = haptics;
    return c;
}
inline void quietField(pbtest::TestWorld& w) {
    if (pb::SceneObject* rush = w.scene().findWithTag("rushController")) rush->setActive(false);
    w.frames(1);
}

inline int layer(const char* name) {
    return pb::PhysicsWorld::current()->layers().find(name);
}

// An enemy of the game from its template, standing on the ground (or walking
// right). `logic` and `torso` as in TestEnemy below.
struct RealEnemy {
    pb::ObjectRef root;
    pb::Ref<pb::Enemy> enemy;
    // Pupils leave nothing behind when they die.
    bool dead() const { return !enemy.get() || enemy->isDead; }
    pb::SceneObject* torso() const { return root ? root->findDescendant("Body") : nullptr; }
};

inline RealEnemy spawnReal(pbtest::TestWorld& w, const char* kind, float x, bool walk = false) {
    pb::SceneObject* root = w.engine().templates().spawn(kind, {x, kGroundTop + 0.6f, 0});
    pb::Enemy* enemy = root ? root->child(0)->get<pb::Enemy>() : nullptr;
    if (enemy) enemy->ableToRun = walk;
    return {root, enemy};
}

// A small enemy built like the game's: the root tagged "Enemy" with its
// dismemberment, the logic object first (a reach trigger and a solid circle
// on "ENEMY": what the patches on the ground touch), and a torso named "Body"
// under a "Hips" object on "EnemyParts".
struct TestEnemy {
    pb::ObjectRef root;
    pb::Ref<pb::Enemy> enemy;
    pb::Ref<pb::Body> torso;

    pb::Enemy& logic() const { return *enemy.get(); }
    bool dead() const { return enemy.get() && enemy->isDead; }
};

inline TestEnemy spawnEnemy(pbtest::TestWorld& w, float x, float walkSpeed = 0) {
    pb::Scene& s = w.scene();
    s.beginBuild();
    pb::SceneObject& root = s.create("TestEnemy");
    root.tag = "Enemy";
    root.transform().setPosition({x, kGroundTop + 0.6f, 0});
    root.add<pb::Body>(pb::BodyType::Kinematic);

    pb::SceneObject& logic = s.create("logic", &root);
    logic.tag = "logic";
    logic.setLayer(layer("ENEMY"));
    auto& enemy = logic.add<pb::Enemy>();
    enemy.speed = walkSpeed;
    enemy.ableToRun = walkSpeed > 0;
    auto& reach = logic.add<pb::BoxCollider>(pb::Vec2{0.4f, 1.2f});
    reach.setTrigger(true);
    reach.setOffset({0.3f, 0.2f});
    logic.add<pb::CircleCollider>(0.35f).setOffset({0, -0.2f});
    s.create("shake", &logic);

    pb::SceneObject& hips = s.create("Hips", &root);
    pb::SceneObject& body = s.create("Body", &hips);
    body.setLayer(layer("EnemyParts"));
    body.transform().setLocalPosition({0, 0.45f, 0});
    auto& torso = body.add<pb::Body>(pb::BodyType::Kinematic);
    body.add<pb::BoxCollider>(pb::Vec2{0.45f, 0.7f});

    auto& parts = root.add<pb::PartsOfEnemy>();
    parts.rbs = {&torso};
    parts.logicObject = &logic;
    parts.secondsToDisappear = 30;
    s.endBuild();
    return {&root, &enemy, &torso};
}

// A projectile as the weapons name it, held still where it is put, that
// explodes when told.
inline pb::ImpactSpawner& standingProjectile(pbtest::TestWorld& w, const std::string& name,
                                             pb::Vec2 at, float radius = 0.6f) {
    pb::SceneObject& o = w.scene().create(name);
    o.transform().setPosition({at, 0});
    auto& impact = o.add<pb::ImpactSpawner>();
    impact.explosionTemplate = "BombExplosion";
    impact.explosionRadius = radius;
    return impact;
}

inline int countNamed(pb::Scene& s, const std::string& name) {
    int n = 0;
    for (pb::SceneObject* r : s.roots())
        if (r->name == name && !r->destroyPending()) ++n;
    return n;
}

inline std::vector<pb::SceneObject*> rootsNamed(pb::Scene& s, const std::string& name) {
    std::vector<pb::SceneObject*> out;
    for (pb::SceneObject* r : s.roots())
        if (r->name == name && !r->destroyPending()) out.push_back(r);
    return out;
}

}  // namespace weaponstest
