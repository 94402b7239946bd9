// The cost of the engine's per-frame dispatch against the plainest loop that
// does the same work, and of a kill's worth of preference writes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Loop.h"
#include "platform/engine/SceneObject.h"
#include "platform/store/PreferenceStore.h"

#include <filesystem>

namespace {

constexpr int kComponents = 10000;

struct Ticker : pb::Component {
    int n = 0;
    void onFrame() override { benchmark::DoNotOptimize(++n); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void onFrame() = 0;
};
struct PlainTicker : PlainBase {
    int n = 0;
    void onFrame() override { benchmark::DoNotOptimize(++n); }
};

// One whole engine frame (nothing else in the scene): dispatch, routines, the
// end-of-frame work, with 10,000 components that each have an onFrame.
void BM_EngineFrameHooks(benchmark::State& state) {
    pb::Engine e;
    e.scenes().add("B", [](pb::Scene& s) {
        for (int i = 0; i < kComponents; ++i)
            s.create("o").add<Ticker>();
    });
    e.loadSceneNow("B");
    e.clock().freeze();  // no physics steps: only the frame hooks are measured
    pb::Loop::runFixed(e, 2);
    for (auto _ : state)
        e.frame(pb::Loop::kFixedFrame);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrameHooks);

// The baseline: the same components, the same virtual call, from a plain loop.
// The difference to the engine frame is the engine's own cost per frame.
void BM_PlainLoopSameComponents(benchmark::State& state) {
    pb::Engine e;
    std::vector<pb::Component*> v;
    e.scenes().add("B", [&](pb::Scene& s) {
        for (int i = 0; i < kComponents; ++i)
            v.push_back(&s.create("o").add<Ticker>());
    });
    e.loadSceneNow("B");
    for (auto _ : state)
        for (pb::Component* c : v)
            c->onFrame();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainLoopSameComponents);

// For scale: the same call over small objects packed together in memory.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> v;
    for (int i = 0; i < kComponents; ++i)
        v.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state)
        for (auto& p : v)
            p->onFrame();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

// The six keys a kill writes: coins, kills, mission progress, experience and
// two counters. `commitEach` commits after every write; otherwise, like the
// game, once at the end of the frame.
void killWrites(benchmark::State& state, bool commitEach) {
    auto dir = std::filesystem::temp_directory_path() /
               (commitEach ? "parabus-bench-store-each" : "parabus-bench-store-frame");
    std::filesystem::remove_all(dir);
    auto store = pb::PreferenceStore::openFile((dir / "prefs.sqlite").string());
    auto write = [&](auto&& set) {
        set();
        if (commitEach) store->commit();
    };
    int i = 0;
    for (auto _ : state) {
        ++i;
        write([&] { store->setInt("Coins", 100 + i); });
        write([&] { store->setInt("enemiesKilled", i); });
        write([&] { store->setInt("MissionFirstValue", i); });
        write([&] { store->setInt("currentXP", 10 * i); });
        write([&] { store->setFloat("C1value", static_cast<float>(i)); });
        write([&] { store->setInt("currentRank", 1 + i % 10); });
        store->commit();
    }
    store.reset();
    std::filesystem::remove_all(dir);
}

void BM_KillWritesWithFrameCommit(benchmark::State& state) {
    killWrites(state, false);
}
BENCHMARK(BM_KillWritesWithFrameCommit);

// What the frame batching saves.
void BM_KillWritesEachCommitted(benchmark::State& state) {
    killWrites(state, true);
}
BENCHMARK(BM_KillWritesEachCommitted);

}  // namespace

BENCHMARK_MAIN();
