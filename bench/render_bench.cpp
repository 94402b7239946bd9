// Drawing 5,000 atlas sprites through SpriteRenderer (sorting, transforms,
// batching) against the same quads handed to SDL in one SDL_RenderGeometry
// call, both on the software renderer at 1280 x 720 in the same run; and the
// start-up cost up to the first drawn frame with the game's atlas built.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr int kSprites = 5000;
constexpr int kWidth = 1280, kHeight = 720;
// Sprites are shown at about this size (world units along the longer side,
// some 40 pixels), so that the work is the engine's rather than filling
// screens with a few huge backgrounds.
constexpr float kShownSize = 0.55f;

// Both drawing benchmarks pass true, so repeated draws of an unchanged scene are full draws; the
// start-up benchmark passes false.
pb::RenderConfig config(bool everyFrame) {
    pb::RenderConfig c;
    c.headless = true;
    c.windowSize = {kWidth, kHeight};
    c.drawEveryFrame = everyFrame;
    return c;
}

// One engine with 5,000 sprites, shared by both drawing benchmarks.
struct Field {
    // The render system comes first because the sprites are picked from its atlas, and the direct
    // quads come last because they read the finished scene and its camera.
    Field() {
        render = &engine.addSystem(std::make_unique<pb::RenderSystem>(config(true)));
        const pb::Atlas& atlas = render->atlas();
        std::vector<const pb::Sprite*> pool;
        // Only page 0 is used: one SDL_RenderGeometry call takes a single texture, so every quad
        // has to sample the same page.
        for (const pb::Sprite* s : atlas.art())
            if (s->page == 0 && !s->standIn) pool.push_back(s);
        // Keeps the pool from being empty, since the modulo by its size below would otherwise
        // divide by zero.
        if (pool.empty()) pool.push_back(&atlas.white());

        pb::SceneObject& cam = engine.scene().create("Main Camera");
        cam.add<pb::Camera>();
        // The seed is fixed so that runs are comparable. Adding, removing or reordering draws from
        // rng changes every sprite after that point.
        std::mt19937 rng(11);
        auto uniform = [&](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(rng);
        };
        for (int i = 0; i < kSprites; ++i) {
            const pb::Sprite* s = pool[rng() % pool.size()];
            pb::SceneObject& o = engine.scene().create("S");
            // Scales the longer side to kShownSize and keeps the proportions: a 2.2 by 1.1 sprite
            // gets k = 0.25 and is shown at 0.55 by 0.275.
            float k = kShownSize / std::max(s->worldSize().x, s->worldSize().y);
            o.transform().setLocalPosition({uniform(-8.5f, 8.5f), uniform(-4.7f, 4.7f), 0});
            // One sprite in four is turned, 1,250 in all; the rest stay upright.
            o.transform().setLocalEuler({0, 0, i % 4 == 0 ? uniform(0, 360) : 0.f});
            o.transform().setLocalScale({k, k, 1});
            auto& sr = o.add<pb::SpriteRenderer>(s->name);
            // 5,000 sprites share 500 order values, about ten to each, so ties are common and
            // their order matters in buildDirectQuads.
            sr.setOrderInLayer(static_cast<int>(rng() % 500));
            sr.color = pb::Color{uniform(0.5f, 1), uniform(0.5f, 1), uniform(0.5f, 1), 1};
        }
        // Draw once so that the sort is done, and keep the quads the renderer
        // was handed for the direct submission.
        render->draw(engine);
        render->present(engine);
        buildDirectQuads();
    }

    // The same quads in the same order, computed once, as plain SDL vertices.
    void buildDirectQuads() {
        std::vector<pb::SpriteRenderer*> all;
        // Only roots are searched, which is enough because each sprite was created without a
        // parent; the camera object has no SpriteRenderer and drops out.
        for (pb::SceneObject* r : engine.scene().roots())
            if (auto* sr = r->get<pb::SpriteRenderer>()) all.push_back(sr);
        // Must be stable: sprites of equal order keep their order among the roots.
        std::stable_sort(all.begin(), all.end(),
                         [](auto* a, auto* b) { return a->orderInLayer() < b->orderInLayer(); });
        pb::Affine2 screen = pb::Camera::main()->view({kWidth, kHeight}).screenFromWorld();
        for (pb::SpriteRenderer* sr : all) {
            const pb::Sprite& s = *sr->sprite();
            // Overwritten for each sprite; the last value serves for all because the pool came
            // from one page.
            texture = s.texture;
            pb::Affine2 w = sr->transform().world2D();
            pb::Vec2 size = s.worldSize();
            // The pivot is a fraction of the size: with pivot 0.5 and width 2, x runs from -1 to
            // 1.
            float x0 = -s.pivot.x * size.x, x1 = x0 + size.x;
            float y0 = -s.pivot.y * size.y, y1 = y0 + size.y;
            pb::Vec2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
            // Listed in the same corner order as local; the corner at y1 takes uv.y, the one at y0
            // takes uv.bottom().
            pb::Vec2 uv[4] = {{s.uv.x, s.uv.y},
                              {s.uv.right(), s.uv.y},
                              {s.uv.right(), s.uv.bottom()},
                              {s.uv.x, s.uv.bottom()}};
            // Read before the four corners are added. For the third sprite base is 8, giving the
            // triangles 8, 9, 10 and 8, 10, 11.
            int base = static_cast<int>(vertices.size());
            for (int c = 0; c < 4; ++c) {
                pb::Vec2 p = screen.apply(w.apply(local[c]));
                vertices.push_back(pb::Vertex(p, sr->color, uv[c]));
            }
            for (int q : {0, 1, 2, 0, 2, 3})
                indices.push_back(base + q);
        }
    }

    pb::Engine engine;
    pb::RenderSystem* render = nullptr;
    pb::TextureId texture = 0;
    std::vector<pb::Vertex> vertices;
    std::vector<int> indices;
};

Field& field() {
    // Built on the first call only, before the caller's timed loop; the library may run a
    // benchmark function several times, and later calls reuse the same scene.
    static std::unique_ptr<Field> f = [] {
        pb::Log::setQuiet(true);
        return std::make_unique<Field>();
    }();
    return *f;
}

void BM_SpriteRenderers(benchmark::State& state) {
    Field& f = field();
    for (auto _ : state) {
        f.render->draw(f.engine);
        f.render->present(f.engine);  // SDL draws its queue here
    }
    state.counters["drawCalls"] = f.render->lastFrame().drawCalls;
    state.counters["quads"] = f.render->lastFrame().quads;
}

void BM_DirectGeometry(benchmark::State& state) {
    Field& f = field();
    SDL_Renderer* sdl = f.render->renderer()->sdl();
    SDL_Texture* page = f.render->renderer()->sdlTexture(f.texture);
    // Set once outside the loop, as SDL keeps the blend mode with the texture.
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    // Valid only while pb::Vertex has exactly the memory layout of SDL_Vertex: position, colour,
    // then texture coordinate.
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(f.vertices.data());
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, page, vertices, static_cast<int>(f.vertices.size()),
                           f.indices.data(), static_cast<int>(f.indices.size()));
        // Has to stay inside the timed loop: SDL may queue the geometry and rasterise it only now.
        SDL_RenderPresent(sdl);
    }
    state.counters["drawCalls"] = 1;
    state.counters["quads"] = static_cast<double>(f.vertices.size() / 4);
}

// Each iteration builds and destroys a whole engine inside the timed region, so no atlas is
// carried over in memory and teardown counts too.
void BM_StartupToFirstFrame(benchmark::State& state) {
    pb::Log::setQuiet(true);
    double atlasMs = 0;
    for (auto _ : state) {
        pb::Engine e;
        auto& render = e.addSystem(std::make_unique<pb::RenderSystem>(config(false)));
        e.scene().create("Main Camera").add<pb::Camera>();
        // Requested before the frame, because this is the only frame the engine runs.
        render.requestCapture();
        e.frame(1.0 / 60);
        // Read while the engine is still alive. These figures are overwritten on each pass, so the
        // last iteration's are reported, unlike the averaged benchmark time.
        atlasMs = render.atlas().buildSeconds() * 1000;
        state.counters["firstFrameMs"] = render.firstFrameSeconds() * 1000;
        state.counters["sprites"] = static_cast<double>(render.atlas().art().size());
        state.counters["pages"] = render.atlas().pageCount();
    }
    state.counters["atlasMs"] = atlasMs;
}

// Prints the two drawing times side by side when the run is over.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregates such as means are left out. Repetitions share a name, so the last one
        // replaces those before it.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // The slash matches the "/real_time" suffix that UseRealTime adds to the name; without any
        // suffix the lookup would find nothing.
        double a = time("BM_SpriteRenderers/"), b = time("BM_DirectGeometry/");
        // If a filter left out either benchmark its time is 0, and no ratio is printed.
        if (a > 0 && b > 0)
            std::printf("SpriteRenderer / one SDL_RenderGeometry call: %.3fx (goal <= 1.3x)\n",
                        a / b);
    }

  private:
    // Returns the first match in name order, or 0 if there is none.
    double time(const std::string& prefix) const {
        for (const auto& [name, t] : times_)
            if (name.rfind(prefix, 0) == 0) return t;
        return 0;
    }
    std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// Shares its time unit with BM_DirectGeometry; the reporter divides the two adjusted times
// directly, so both units must change together.
BENCHMARK(BM_SpriteRenderers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectGeometry)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Must come before the run, as it reads the benchmark flags, such as the filter, and removes
    // them from argv.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
