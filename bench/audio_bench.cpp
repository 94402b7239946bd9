// Start-up cost of the game's sounds: rendering every clip from its recipe
// (first run, or after a recipe changed) against reading them back from the
// clip cache (every later run). The cached load is the baseline the cold
// render is compared with; both run here on the same machine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/ClipBank.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;

fs::path scratchCache() {
    std::random_device rd;
    return fs::temp_directory_path() / ("pb-audio-bench-" + std::to_string(rd()));
}

void coldLoad(benchmark::State& state, bool music, int threads) {
    pb::Log::setQuiet(true);
    for (auto _ : state) {
        pb::ClipBank bank(pb::test::gameCatalogue());
        bank.load({}, {music, threads});
        benchmark::DoNotOptimize(bank.clip("MainTheme"));
    }
}

void BM_ColdRenderEverything(benchmark::State& state) {
    coldLoad(state, true, static_cast<int>(state.range(0)));
}
void BM_ColdRenderEffectsOnly(benchmark::State& state) {
    coldLoad(state, false, 1);
}

void BM_CachedLoadEverything(benchmark::State& state) {
    pb::Log::setQuiet(true);
    const auto dir = scratchCache();
    {
        pb::ClipBank warmUp(pb::test::gameCatalogue());
        warmUp.load(dir);
    }
    for (auto _ : state) {
        pb::ClipBank bank(pb::test::gameCatalogue());
        bank.load(dir, {true, static_cast<int>(state.range(0))});
        benchmark::DoNotOptimize(bank.clip("MainTheme"));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_CachedLoadEverything)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColdRenderEffectsOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ColdRenderEverything)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

BENCHMARK_MAIN();
