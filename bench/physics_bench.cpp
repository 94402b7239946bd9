// The physics layer against raw Box2D on a battle's worth of bodies: 40 rag
// dolls (11 parts, 10 hinges each) that are kicked, fall and tumble, and 100
// kinematic walkers with a solid body box and a trigger reach, walking back and
// forth across the dolls and three static schools. Ten simulated seconds
// (500 steps of 0.02 s) each way, with the same sub-steps and iterations. The
// raw run is the baseline: the layer adds transform sync, pose write-back,
// contact bookkeeping and hooks, and its own trigger pass for kinematic
// against static, which Box2D does not do at all. Goal: layer / raw <= 1.25.
//
// Two cases: /0 "apart", as the game's layers have it (remains do not meet
// living enemies), and /1 "together", every part pushed about by the walkers,
// which is mostly Box2D's own work.
//
// Both runs are built from the same exact numbers (the doll's sizes and places
// are multiples of 1/64, the raw walkers follow the same scripted path, swept
// by velocity as the layer sweeps them), so the bodies move bit for bit alike
// in both and the two do the same simulation work; only the layer's own cost
// differs.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RagDoll.h"

namespace {

constexpr int kDolls = 40;
constexpr int kWalkers = 100;
constexpr int kSteps = 500;   // 10 s of 0.02 s
constexpr int kFrames = 600;  // 10 s of 1/60 s frames
constexpr float kStep = 0.02f;
constexpr float kWalkLimit = 45.f;
const pb::Vec2 kWalkerBox{0.5f, 1.6f};
const pb::Vec2 kReachBox{1.25f, 1.0f};
const pb::Vec2 kReachOffset{0.625f, 0.125f};
const float kWalkerY = 0.8f;
const float kSchoolX[] = {-20.f, 0.f, 20.f};

// Layers of the layer run; the raw run uses the same split as category bits.
constexpr int kWalkerLayer = 8;
constexpr int kRemainsLayer = 20;

float walkerX(int i) {
    return -kWalkLimit + (2 * kWalkLimit) * (i + 0.5f) / kWalkers;
}
float walkerSpeed(int i) {
    return (i % 2 ? 1.f : -1.f) * (0.5f + 0.01f * (i % 50));
}
// Spread out and all kicked the same way, so the dolls seldom pile up.
pb::Vec2 dollAt(int i) {
    return {-80.f + 4.f * i, 2.f + 1.5f * (i % 4)};
}
pb::Vec2 dollKick(int i) {
    return {2500.f + 250.f * (i % 3), 8000.f};
}

// ---- through the layer -------------------------------------------------------

class BenchWalker : public pb::Component {
  public:
    explicit BenchWalker(float speed) : speed_(speed) {}
    void onPhysicsStep() override {
        float x = transform().position().x;
        if ((x > kWalkLimit && speed_ > 0) || (x < -kWalkLimit && speed_ < 0)) speed_ = -speed_;
        transform().translateWorld({speed_ * kStep, 0, 0});
    }

  private:
    float speed_;
};

class TriggerCount : public pb::Component {
  public:
    explicit TriggerCount(long& n) : n_(n) {}
    void onTriggerBegin(pb::Collider&) override { ++n_; }

  private:
    long& n_;
};

class Kick : public pb::Component {
  public:
    explicit Kick(pb::Vec2 force) : force_(force) {}
    void onPhysicsStep() override {
        if (done_) return;
        done_ = true;
        object().findDescendant("Body")->get<pb::Body>()->addForce(force_);
    }

  private:
    pb::Vec2 force_;
    bool done_ = false;
};

void buildLayerScene(pb::Scene& s, long& triggers) {
    // Layers are the content's; set on every object of a doll or a walker.
    s.create("line").add<pb::BoxCollider>(pb::Vec2{200, 1});
    s.find("line")->transform().setPosition({0, -0.5f, 0});
    for (float x : kSchoolX) {
        pb::SceneObject& school = s.create("School");
        school.transform().setPosition({x, 2, 0});
        school.add<pb::BoxCollider>(pb::Vec2{4, 4});
    }
    for (int i = 0; i < kDolls; ++i) {
        pb::SceneObject& doll = pbtest::buildRagDoll(s);
        doll.setLayerRecursive(kRemainsLayer);
        pb::Vec2 at = dollAt(i);
        doll.transform().setPosition({at.x, at.y, 0});
        doll.add<Kick>(dollKick(i));
    }
    for (int i = 0; i < kWalkers; ++i) {
        pb::SceneObject& root = s.create("Enemy");
        root.transform().setPosition({walkerX(i), kWalkerY, 0});
        root.setLayer(kWalkerLayer);
        root.add<pb::Body>(pb::BodyType::Kinematic);
        root.add<pb::BoxCollider>(kWalkerBox);
        root.add<BenchWalker>(walkerSpeed(i));
        pb::SceneObject& logic = s.create("logic", &root);
        logic.setLayer(kWalkerLayer);
        pb::BoxCollider& reach = logic.add<pb::BoxCollider>(kReachBox);
        reach.setOffset(kReachOffset);
        reach.setTrigger(true);
        logic.add<TriggerCount>(triggers);
    }
}

void BM_PhysicsLayer(benchmark::State& state) {
    pb::Log::setQuiet(true);
    long triggers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        triggers = 0;
        auto engine = std::make_unique<pb::Engine>();
        pb::PhysicsWorld& physics = engine->addSystem(std::make_unique<pb::PhysicsWorld>());
        physics.layers().define(kWalkerLayer, "ENEMY");
        physics.layers().define(kRemainsLayer, "IgnorePlayerAndEnemy");
        physics.layers().setCollides(kWalkerLayer, kRemainsLayer, state.range(0) != 0);
        engine->scenes().add("B", [&](pb::Scene& s) { buildLayerScene(s, triggers); });
        engine->loadSceneNow("B");
        state.ResumeTiming();
        pb::Loop::runFixed(*engine, kFrames);
        state.PauseTiming();
        benchmark::DoNotOptimize(engine->clock().physicsStepCount());
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["reachBegins"] = static_cast<double>(triggers);
}

// ---- raw Box2D ---------------------------------------------------------------

struct RawListener : b2ContactListener {
    long reachBegins = 0;
    void BeginContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++reachBegins;
    }
};

void setMass(b2Body* b, float mass) {
    // As the layer does: the shapes give centre and spread, the mass is set.
    b2MassData md;
    b->GetMassData(&md);
    float c2 = b2Dot(md.center, md.center);
    b2MassData out;
    out.mass = mass;
    out.center = md.center;
    out.I = (md.I - md.mass * c2) * (mass / md.mass) + mass * c2;
    b->SetMassData(&out);
}

void BM_RawBox2D(benchmark::State& state) {
    const pb::PhysicsSettings settings;
    const bool together = state.range(0) != 0;
    // Category bits: walkers 2, remains 4, the rest 1.
    auto filter = [&](uint16_t category) {
        b2Filter f;
        f.categoryBits = category;
        f.maskBits = 0xFFFF;
        if (!together) f.maskBits = category == 2 ? 0xFFFB : category == 4 ? 0xFFFD : 0xFFFF;
        return f;
    };
    long triggers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(b2Vec2(settings.gravity.x, settings.gravity.y));
        world->SetAutoClearForces(false);
        RawListener listener;
        world->SetContactListener(&listener);
        // The layer keeps one fixture-less body as the world's anchor point.
        b2BodyDef anchor;
        world->CreateBody(&anchor);
        auto staticBox = [&](b2Vec2 at, b2Vec2 half) {
            b2BodyDef d;
            d.position = at;
            b2PolygonShape box;
            box.SetAsBox(half.x, half.y);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            fd.friction = settings.defaultFriction;
            fd.filter = filter(1);
            world->CreateBody(&d)->CreateFixture(&fd);
        };
        staticBox({0, -0.5f}, {100, 0.5f});
        for (float x : kSchoolX)
            staticBox({x, 2}, {2, 2});
        std::vector<b2Body*> torsos;
        for (int i = 0; i < kDolls; ++i) {
            pb::Vec2 at = dollAt(i);
            std::vector<b2Body*> parts;
            for (const pbtest::RagDollPart& p : pbtest::ragDollParts()) {
                b2BodyDef d;
                d.type = b2_dynamicBody;
                d.position.Set(at.x + p.at.x, at.y + p.at.y);
                d.angularDamping = 0.05f;
                b2Body* b = world->CreateBody(&d);
                b2FixtureDef fd;
                b2PolygonShape box;
                b2CircleShape circle;
                if (p.size.y == 0) {
                    circle.m_radius = p.size.x;
                    fd.shape = &circle;
                } else {
                    box.SetAsBox(p.size.x / 2, p.size.y / 2);
                    fd.shape = &box;
                }
                fd.density = 1;
                fd.friction = settings.defaultFriction;
                fd.filter = filter(4);
                b->CreateFixture(&fd);
                setMass(b, pbtest::kRagDollPartMass);
                parts.push_back(b);
            }
            for (const pbtest::RagDollHinge& h : pbtest::ragDollHinges()) {
                b2RevoluteJointDef jd;
                jd.Initialize(parts[h.parent], parts[h.part],
                              b2Vec2(at.x + h.anchor.x, at.y + h.anchor.y));
                jd.enableLimit = true;
                jd.lowerAngle = h.lower * pb::kDegToRad;
                jd.upperAngle = h.upper * pb::kDegToRad;
                jd.enableMotor = true;
                jd.motorSpeed = 0;
                jd.maxMotorTorque = pbtest::kRagDollFriction;
                world->CreateJoint(&jd);
            }
            torsos.push_back(parts[1]);
        }
        std::vector<b2Body*> walkers;
        std::vector<float> speeds;
        std::vector<b2Vec2> targets;  // where each walker's script puts it
        for (int i = 0; i < kWalkers; ++i) {
            b2BodyDef d;
            d.type = b2_kinematicBody;
            d.position.Set(walkerX(i), kWalkerY);
            b2Body* b = world->CreateBody(&d);
            b2PolygonShape body;
            body.SetAsBox(kWalkerBox.x / 2, kWalkerBox.y / 2);
            b2FixtureDef bd;
            bd.shape = &body;
            bd.density = 1;
            bd.friction = settings.defaultFriction;
            bd.filter = filter(2);
            b->CreateFixture(&bd);
            b2PolygonShape reach;
            reach.SetAsBox(kReachBox.x / 2, kReachBox.y / 2, b2Vec2(kReachOffset.x, kReachOffset.y),
                           0);
            b2FixtureDef fd;
            fd.shape = &reach;
            fd.isSensor = true;
            fd.filter = filter(2);
            b->CreateFixture(&fd);
            walkers.push_back(b);
            speeds.push_back(walkerSpeed(i));
            targets.push_back(d.position);
        }
        state.ResumeTiming();

        const int n = std::max(1, settings.subSteps);
        const float h = kStep / static_cast<float>(n);
        for (int step = 0; step < kSteps; ++step) {
            if (step == 0)
                for (int i = 0; i < kDolls; ++i)
                    torsos[i]->ApplyForceToCenter(b2Vec2(dollKick(i).x, dollKick(i).y), true);
            // The walkers' script moves them as the layer's walkers are moved, and
            // they are swept there by velocity, as the layer sweeps them.
            for (int i = 0; i < kWalkers; ++i) {
                float x = targets[i].x;
                if ((x > kWalkLimit && speeds[i] > 0) || (x < -kWalkLimit && speeds[i] < 0))
                    speeds[i] = -speeds[i];
                targets[i].x = x + speeds[i] * kStep;
                // The layer places a body that moves before its first step.
                if (step == 0)
                    walkers[i]->SetTransform(targets[i], 0);
                else
                    walkers[i]->SetLinearVelocity((1.f / kStep) *
                                                  (targets[i] - walkers[i]->GetPosition()));
            }
            for (int s = 0; s < n; ++s)
                world->Step(h, settings.velocityIterations, settings.positionIterations);
            world->ClearForces();
        }

        state.PauseTiming();
        triggers = listener.reachBegins;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["reachBegins"] = static_cast<double>(triggers);
}

// Prints the ratio of the two runs of each case after the usual table, from
// the median and from the fastest repetition of each (the machine may be busy
// with other work; the fastest runs are the least disturbed).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_[r.run_name.function_name][r.run_name.args].push_back(
                    r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        auto best = [](const std::vector<double>& v) {
            return *std::min_element(v.begin(), v.end());
        };
        for (const auto& [args, layer] : times_["BM_PhysicsLayer"]) {
            auto raw = times_["BM_RawBox2D"].find(args);
            if (raw == times_["BM_RawBox2D"].end()) continue;
            std::printf(
                "%s: raw Box2D %.1f ms (best %.1f), layer %.1f ms (best %.1f), "
                "layer / raw %.3f (best %.3f; goal <= 1.25)\n",
                args == "0" ? "apart" : "together", median(raw->second), best(raw->second),
                median(layer), best(layer), median(layer) / median(raw->second),
                best(layer) / best(raw->second));
        }
    }

  private:
    std::map<std::string, std::map<std::string, std::vector<double>>> times_;
};

}  // namespace

// One run is 10 simulated seconds; repetitions interleave the two so that
// both see the same machine.
BENCHMARK(BM_RawBox2D)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->UseRealTime();
BENCHMARK(BM_PhysicsLayer)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->UseRealTime();

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
