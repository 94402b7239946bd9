// Campaign levels played headless by the built-in pilot from a fresh store
// with a fixed seed, to the win (or the loss, or a time limit). Counters:
// game_s, the game seconds played; wall_s, the real seconds they took; and
// x_realtime = game_s / wall_s, the multiple of real time (the goal is 200).
// The baseline, measured in the same run, is the same battle with nothing in
// it and nobody at the controls, for as many game seconds: vs_empty is how
// much dearer a real level is than an empty one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/Game.h"
#include "levels/campaignLevelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "state/PlayerController.h"

namespace {

constexpr double kLimit = 900;  // game seconds
constexpr uint64_t kSeed = 1;

std::unique_ptr<pb::Game> battle(int level, bool autoplay) {
    pb::Options o{};
    o.headless = true;
    o.autoplay = autoplay;
    o.seed = kSeed;
    o.lang = "en";
    o.scene = std::string("Scene");
    o.sets = {{"currentLevel", level}, {"unlockedLevels", level}};
    return std::make_unique<pb::Game>(o, pb::PreferenceStore::openMemory());
}

struct Played {
    double gameSeconds = 0, wallSeconds = 0;
    bool won = false;
};

Played play(pb::Game& game, double limit, bool toTheEnd) {
    pb::Engine& engine = game.engine();
    double start = engine.clock().time();
    auto wallStart = std::chrono::steady_clock::now();
    while (engine.clock().time() - start < limit) {
        if (toTheEnd && (pb::PlayerController::Won || pb::PlayerController::Lost)) break;
        pb::Loop::runFixed(engine, 1);
    }
    Played p;
    p.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    p.gameSeconds = engine.clock().time() - start;
    p.won = pb::PlayerController::Won;
    return p;
}

void PlayLevel(benchmark::State& state) {
    pb::Log::setQuiet(true);
    const int number = static_cast<int>(state.range(0));
    Played level{}, empty{};
    for (auto _ : state) {
        state.PauseTiming();
        auto game = battle(number, true);
        state.ResumeTiming();
        level = play(*game, kLimit, true);
        state.PauseTiming();
        game.reset();
        // The baseline: the same scene, no enemies, no pilot, as long.
        auto idle = battle(number, false);
        pb::Loop::runFixed(idle->engine(), 1);
        pb::campaignLevelController::AllowedToSpawnEnemiesOrdinary = false;
        empty = play(*idle, level.gameSeconds, false);
        idle.reset();
        state.ResumeTiming();
    }
    state.counters["game_s"] = level.gameSeconds;
    state.counters["wall_s"] = level.wallSeconds;
    state.counters["x_realtime"] = level.gameSeconds / level.wallSeconds;
    state.counters["won"] = level.won ? 1 : 0;
    state.counters["empty_x_realtime"] = empty.gameSeconds / empty.wallSeconds;
    state.counters["vs_empty"] = level.wallSeconds / empty.wallSeconds;
}

}  // namespace

BENCHMARK(PlayLevel)->Arg(1)->Arg(10)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
