#pragma once

// The headless game with room for enemies: the "Empty" scene (services only),
// or the battle, plus helpers that spawn enemies at an edge the way the
// spawners do and put walls in their way.

#include <string>

#include "enemies/DamageDummy.h"
#include "enemies/Enemy.h"
#include "enemies/PartsOfEnemy.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

namespace pbtest {

class EnemyWorld {
  public:
    static constexpr float kGroundY = -5;
    static constexpr float kRootY = -4.4f;

    explicit EnemyWorld(TestWorld::Config c = {}) : w_(prepared(std::move(c))) {
        // A ground to fall on, as the battle has.
        pb::SceneObject& ground = scene().create("GroundlineBody");
        ground.transform().setPosition({0, kGroundY - 1, 0});
        ground.setLayer(layer("Scenery"));
        ground.add<pb::BoxCollider>(pb::Vec2{80, 2});
    }
    ~EnemyWorld() {
        pb::PlayerController::Lost = false;
        pb::PlayerController::Won = false;
    }

    TestWorld& world() { return w_; }
    pb::Engine& engine() { return w_.engine(); }
    pb::Scene& scene() { return w_.scene(); }
    void step(double seconds) { w_.step(seconds); }

    int layer(const char* name) {
        auto* physics = pb::PhysicsWorld::find(engine());
        return physics ? physics->layers().find(name) : -1;
    }

    // An enemy of a kind at x, walking right (or, from the right, left).
    pb::SceneObject* spawn(const std::string& kind, float x, bool fromRight = false) {
        pb::Vec3 euler = fromRight ? pb::Vec3{0, 180, 0} : pb::Vec3{};
        pb::SceneObject* root = engine().templates().spawn(kind, {x, kRootY, 0}, euler);
        if (root && fromRight) root->name += "Right";
        return root;
    }
    template <class T = pb::Enemy>
    static T* logic(pb::SceneObject* root) {
        pb::SceneObject* l = root ? root->child(0) : nullptr;
        return l ? l->get<T>() : nullptr;
    }
    static pb::PartsOfEnemy* parts(pb::SceneObject* root) {
        return root ? root->get<pb::PartsOfEnemy>() : nullptr;
    }

    // A wall standing on the ground whose near side is at x.
    pb::DamageDummy& wall(float nearSide, bool onTheRight = true, float width = 1) {
        pb::SceneObject& o = scene().create("Wall");
        float cx = onTheRight ? nearSide + width / 2 : nearSide - width / 2;
        o.transform().setPosition({cx, kGroundY + 2, 0});
        o.setLayer(layer("Scenery"));
        // A trigger, as the schools' walls are.
        o.add<pb::BoxCollider>(pb::Vec2{width, 4}).setTrigger(true);
        return o.add<pb::DamageDummy>();
    }

  private:
    static TestWorld::Config prepared(TestWorld::Config c) {
        pb::PlayerController::Lost = false;
        pb::PlayerController::Won = false;
        return c;
    }
    TestWorld w_;
};

}  // namespace pbtest
