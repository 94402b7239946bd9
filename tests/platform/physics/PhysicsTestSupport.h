#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Loop.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Hinge.h"
#include "platform/physics/PhysicsWorld.h"

namespace pbtest {

// A real engine with the physics system and an empty scene.
struct PhysicsFixture {
    pb::Engine engine;
    pb::PhysicsWorld* physics = nullptr;

    explicit PhysicsFixture(pb::PhysicsSettings settings = {}) {
        physics = &engine.addSystem(std::make_unique<pb::PhysicsWorld>(settings));
        engine.scenes().add("T", [](pb::Scene&) {});
        engine.loadSceneNow("T");
    }

    pb::Scene& scene() { return engine.scene(); }

    // Whole 1/60 s frames until exactly `n` more physics steps have run.
    void steps(uint64_t n) {
        uint64_t target = engine.clock().physicsStepCount() + n;
        while (engine.clock().physicsStepCount() < target)
            engine.frame(pb::Loop::kFixedFrame);
    }
    void seconds(double s) { steps(static_cast<uint64_t>(s / 0.02 + 0.5)); }
    // The rest of the current frame (deferred destruction happens here).
    void frame() { engine.frame(pb::Loop::kFixedFrame); }

    pb::SceneObject& object(const std::string& name, pb::Vec2 at,
                            pb::SceneObject* parent = nullptr) {
        pb::SceneObject& o = scene().create(name, parent);
        o.transform().setPosition({at.x, at.y, 0});
        return o;
    }
    // A dynamic (or other) box body with its collider on one object.
    pb::SceneObject& box(const std::string& name, pb::Vec2 at, pb::Vec2 size = {1, 1},
                         pb::BodyType type = pb::BodyType::Dynamic) {
        pb::SceneObject& o = object(name, at);
        o.add<pb::Body>(type);
        o.add<pb::BoxCollider>(size);
        return o;
    }
    // A collider with no body: fixed in the world.
    pb::SceneObject& wall(const std::string& name, pb::Vec2 at, pb::Vec2 size) {
        pb::SceneObject& o = object(name, at);
        o.add<pb::BoxCollider>(size);
        return o;
    }
};

// Writes every contact hook it gets: "TB other", "TS other", "TE other",
// "CB other" ... and keeps the collisions. A log that must outlive its object
// writes its lines to `mirror` too.
class ContactLog : public pb::Component {
  public:
    ContactLog() = default;
    explicit ContactLog(std::vector<std::string>* mirror) : mirror_(mirror) {}

    void onTriggerBegin(pb::Collider& c) override { add("TB", c); }
    void onTriggerStay(pb::Collider& c) override { add("TS", c); }
    void onTriggerEnd(pb::Collider& c) override { add("TE", c); }
    void onCollisionBegin(const pb::Collision& c) override {
        add("CB", *c.other);
        begins.push_back(c);
    }
    void onCollisionStay(const pb::Collision& c) override { add("CS", *c.other); }
    void onCollisionEnd(const pb::Collision& c) override { add("CE", *c.other); }

    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    void clear() {
        lines.clear();
        begins.clear();
    }

    std::vector<std::string> lines;
    std::vector<pb::Collision> begins;

  private:
    void add(const char* what, pb::Collider& c) {
        lines.push_back(std::string(what) + " " + c.object().name);
        if (mirror_) mirror_->push_back(lines.back());
    }
    std::vector<std::string>* mirror_ = nullptr;
};

}  // namespace pbtest
