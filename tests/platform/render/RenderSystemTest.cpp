/*
 * Checks when a headless or forced-drawing render system draws, what it writes to disk, and in
 * what order the world, the UI, overlays and debug lines cover each other. FakeUi takes the UI's
 * place in the engine's draw pass and logs the frames it sees, so a test can tell drawn frames
 * from skipped ones. Most tests use RenderWorld, whose frame() asks for a capture before stepping
 * the engine; the screenshot tests step the loop themselves, since a capture request would cause
 * drawing of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the UI: draws a green bar between the world and present,
// only in frames that are drawn.
class FakeUi : public pb::EngineSystem {
  public:
    explicit FakeUi(pb::RenderSystem& r) : render(r) {}
    void draw(pb::Engine& e) override {
        // A skipped frame is logged as 0, which cannot be mistaken for a real one because the
        // frame count is 1 in the first frame.
        drawnFrames.push_back(render.drawingThisFrame() ? e.clock().frameCount() : 0);
        if (!render.drawingThisFrame()) return;
        render.renderer()->fillRect({0, 80, 320, 20}, pb::Color{0, 1, 0, 1});
    }
    pb::RenderSystem& render;
    std::vector<uint64_t> drawnFrames;
};

TEST(Headless, DrawsOnlyTheFramesAskedForAndWritesThem) {
    pb::LogCapture log;
    pbtest::RenderWorld w;
    auto& ui = w.engine.addSystem(std::make_unique<FakeUi>(*w.render));
    fs::path file = fs::temp_directory_path() / "parabus-shot-5.png";
    // A picture left by an earlier run would let the load below succeed even if nothing were
    // written.
    fs::remove(file);
    w.render->requestScreenshot(file.string(), 5);
    EXPECT_FALSE(w.render->hasAtlas());
    pb::Loop::runFixed(w.engine, 4);
    EXPECT_FALSE(w.render->hasAtlas()) << "no art read while nothing is drawn";
    // Steps frames 5 to 10; a request that stayed pending after frame 5 would show up as extra
    // entries in the list.
    pb::Loop::runFixed(w.engine, 6);

    std::vector<uint64_t> drawn;
    for (uint64_t f : ui.drawnFrames)
        if (f) drawn.push_back(f);
    EXPECT_EQ(drawn, std::vector<uint64_t>{5});
    EXPECT_TRUE(log.contains("Screenshot written: " + file.string()));
    pb::Image shot;
    ASSERT_TRUE(pb::Image::load(file.string(), shot));
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 180);
    EXPECT_EQ(shot.pixel(160, 90)[1], 255) << "the UI's drawing is in the picture";
    EXPECT_FALSE(w.render->screenshotPending());
    fs::remove(file);
}

TEST(Headless, NextFrameRequestsAndSeveralAtOnce) {
    pbtest::RenderWorld w;
    fs::path a = fs::temp_directory_path() / "parabus-shot-a.png";
    fs::path b = fs::temp_directory_path() / "parabus-shot-b.png";
    pb::Loop::runFixed(w.engine, 3);
    w.render->requestScreenshot(a.string());
    w.render->requestScreenshot(b.string());
    // Neither request names a frame, so this one has to serve both: the second request must not
    // replace the first.
    w.engine.frame(pb::Loop::kFixedFrame);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    EXPECT_GT(w.render->firstFrameSeconds(), 0);
    fs::remove(a);
    fs::remove(b);
}

TEST(Layers, TheUiDrawsOverTheWorldAndLayersAfterUiCoverIt) {
    pbtest::RenderWorld w;
    w.engine.addSystem(std::make_unique<FakeUi>(*w.render));
    auto& world = w.engine.scene().create("Front").add<pb::SpriteRenderer>("testart/red");
    // This layer comes just before UI in testLayers(), so it is the highest that still belongs
    // under the bar. The sprite is scaled to fill the screen; row 90 lies within the bar's rows 80
    // to 99 and row 40 outside them.
    world.setSortingLayer("ONLYMENU+");
    world.transform().setLocalScale({40, 40, 1});
    const pb::Image& f = w.frame();
    EXPECT_EQ(f.pixel(160, 90)[1], 255) << "UI over the topmost world layer";
    EXPECT_EQ(f.pixel(160, 40)[0], 255) << "world elsewhere";

    auto& cover = w.engine.scene().create("Fade").add<pb::SpriteRenderer>("builtin/white");
    // Black at half opacity leaves about half of what is beneath it: 255 * 0.5 is roughly 128, for
    // the green bar and the red world alike.
    cover.color = pb::Color{0, 0, 0, 0.5f};
    cover.fillScreen = true;
    cover.setSortingLayer("Overlay");
    const pb::Image& g = w.frame();
    EXPECT_NEAR(g.pixel(160, 90)[1], 128, 2) << "the overlay darkens the UI too";
    EXPECT_NEAR(g.pixel(160, 40)[0], 128, 2);
}

TEST(Layers, DebugLinesDrawOverTheWorldWhenAsked) {
    pbtest::RenderWorld w;
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), 0u);
    w.render->debugLines = [](std::vector<pb::Line>& out) {
        out.push_back({{-3, 0}, {3, 0}, pb::Color{1, 1, 0, 1}});
    };
    const pb::Image& f = w.frame();
    // The line is about a pixel and a half wide around y = 0 (row 90).
    auto yellow = [&](int x, int y) {
        const uint8_t* p = f.pixel(x, y);
        return p[0] > 200 && p[1] > 200 && p[2] < 60;
    };
    // y = 0 falls on the boundary between rows 89 and 90, so either may hold the line. At 18
    // pixels per unit x = -3 is column 160 - 54 = 106, which puts 110 on the line and 100 beyond
    // its end.
    EXPECT_TRUE(yellow(160, 89) || yellow(160, 90));
    EXPECT_TRUE(yellow(110, 89) || yellow(110, 90));
    EXPECT_FALSE(yellow(100, 89) || yellow(100, 90)) << "it ends at x = -3";
    EXPECT_EQ(w.rgbAt({0, 1}), 0u);
}

TEST(Layers, ScreensBeyondTheAspectRangeGetBars) {
    pbtest::RenderWorld w(640, 180);  // 32:9
    w.camera->background = pb::Color{0, 0, 1, 1};
    auto& big = w.engine.scene().create("Big").add<pb::SpriteRenderer>("testart/red");
    big.transform().setLocalScale({200, 200, 1});
    big.setSortingLayer("Background");
    big.color = pb::Color{1, 0, 0, 1};
    const pb::Image& f = w.frame();
    EXPECT_EQ(f.pixel(2, 90)[0], 0) << "a bar: the world stops at the view";
    EXPECT_EQ(f.pixel(320, 90)[0], 255);
    // The view is held to 21:9, so it is 180 * 21 / 9 = 420 pixels wide and starts at column 320 -
    // 210 = 110. Column 112 must then show the world and column 108 the bar.
    float viewWidth = 180 * 21 / 9.f;
    EXPECT_EQ(f.pixel(static_cast<int>(320 - viewWidth / 2) + 2, 90)[0], 255);
    EXPECT_EQ(f.pixel(static_cast<int>(320 - viewWidth / 2) - 2, 90)[0], 0);
}

TEST(Layers, HeadlessCanDrawEveryFrame) {
    // Set up by hand because RenderWorld offers no way to pass drawEveryFrame. Nothing asks for a
    // capture or a screenshot here, so a 0 in the list would mean that the setting was not obeyed.
    pb::Engine e;
    pb::RenderConfig c;
    c.headless = true;
    c.windowSize = {64, 64};
    c.artDir = pbtest::testArtDir();
    c.drawEveryFrame = true;
    auto& r = e.addSystem(std::make_unique<pb::RenderSystem>(c));
    auto& ui = e.addSystem(std::make_unique<FakeUi>(r));
    pb::Loop::runFixed(e, 3);
    EXPECT_EQ(ui.drawnFrames, (std::vector<uint64_t>{1, 2, 3}));
}

}  // namespace
