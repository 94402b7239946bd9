// The cost of a frame with 30 living enemies of one kind walking at and
// attacking a wall tagged as a school, headless, after two seconds of play.
// Compare each kind with EnemyStandart in the same run: the gunners aim every
// frame, the Fizik looks for bombs every frame, the tank casts two rays.
// The Director is one at a time in play; here the rule is lifted so that 30
// tanks ride together.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Game.h"
#include "enemies/DamageDummy.h"
#include "enemies/EnemyDirectorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr int kEnemies = 30;

std::unique_ptr<pb::Game> field() {
    pb::Options o{};
    o.headless = true;
    o.seed = 1;
    o.lang = "en";
    o.scene = std::string("Empty");
    return std::make_unique<pb::Game>(o, pb::PreferenceStore::openMemory());
}

void Frame(benchmark::State& state, const char* kind) {
    pb::Log::setQuiet(true);
    auto game = field();
    pb::Engine& engine = game->engine();
    pb::Scene& s = engine.scene();
    auto* physics = pb::PhysicsWorld::find(engine);
    int scenery = physics ? physics->layers().find("Scenery") : 0;
    pb::SceneObject& ground = s.create("GroundlineBody");
    ground.transform().setPosition({0, -6, 0});
    ground.setLayer(scenery);
    ground.add<pb::BoxCollider>(pb::Vec2{80, 2});
    pb::SceneObject& wall = s.create("Center");
    wall.tag = "school";
    wall.setLayer(scenery);
    wall.transform().setPosition({2, -3, 0});
    wall.add<pb::BoxCollider>(pb::Vec2{4, 4}).setTrigger(true);
    wall.add<pb::DamageDummy>();
    for (int i = 0; i < kEnemies; ++i) {
        pb::EnemyDirectorController::instance = nullptr;
        engine.templates().spawn(kind, {-20.f + 0.5f * static_cast<float>(i), -4.4f, 0});
    }
    pb::Loop::runFixed(engine, 120);
    for (auto _ : state)
        pb::Loop::runFixed(engine, 1);
    state.counters["alive"] = static_cast<double>(s.findAllWithTag("logic").size());
}

}  // namespace

BENCHMARK_CAPTURE(Frame, EnemyStandart, "EnemyStandart")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, EnemyBig, "EnemyBig")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, EnemyHimichka, "EnemyHimichka")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, EnemyFizik, "EnemyFizik")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, EnemyDirector, "EnemyDirector")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
