/*
 * Drives the windowed path of the render system and the Window class under SDL's dummy driver.
 * Input is simulated by pushing events into SDL's queue, which belongs to the whole process, so
 * the tests that push events also empty it before they end.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"

namespace {

// SDL's dummy video driver opens windows without a display, which is enough
// to drive the windowed path: window, renderer, events, capture.
class Windowed : public testing::Test {
  protected:
    // SDL reads this variable when its video subsystem starts, so it must be set before a test
    // opens a window.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

TEST_F(Windowed, DrawsEveryFrameIntoTheWindowAndCaptures) {
    pb::Engine e;
    pb::RenderConfig c;
    c.windowSize = {400, 300};
    c.artDir = pbtest::testArtDir();
    auto& render = e.addSystem(std::make_unique<pb::RenderSystem>(c));
    ASSERT_TRUE(render.window()) << SDL_GetError();
    EXPECT_TRUE(render.hasAtlas()) << "a window reads the art up front";
    e.scene().create("Cam").add<pb::Camera>().background = pb::Color{0, 0, 1, 1};
    e.scene().create("Red").add<pb::SpriteRenderer>("testart/red");
    render.requestCapture();
    e.frame(1.0 / 60);
    const pb::Image& f = render.lastCapture();
    ASSERT_EQ(f.width, 400);
    // The camera and the sprite both sit at the origin, so the sprite covers the centre of the 400
    // x 300 picture while the corner shows the blue background.
    EXPECT_EQ(f.pixel(200, 150)[0], 255);
    EXPECT_EQ(f.pixel(10, 10)[2], 255);
    EXPECT_GT(render.firstFrameSeconds(), 0);
}

TEST_F(Windowed, ClosingTheWindowAsksTheGameToQuit) {
    pb::Engine e;
    pb::RenderConfig c;
    c.windowSize = {320, 240};
    c.artDir = pbtest::testArtDir();
    auto& render = e.addSystem(std::make_unique<pb::RenderSystem>(c));
    ASSERT_TRUE(render.window());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    e.frame(1.0 / 60);
    EXPECT_TRUE(e.quitRequested());
    // The event is still in the queue for the input system.
    SDL_Event seen;
    bool stillThere = false;
    // Drains the whole queue, because other window events may lie before or after the quit; |=
    // keeps an earlier find from being overwritten.
    while (SDL_PollEvent(&seen))
        stillThere |= seen.type == SDL_QUIT;
    EXPECT_TRUE(stillThere);
}

TEST_F(Windowed, F11IsSeenByTheWindow) {
    auto w = pb::Window::open({320, 240, false, "test"});
    ASSERT_TRUE(w);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    SDL_PumpEvents();
    EXPECT_TRUE(w->takeFullscreenToggle());
    // The first call consumed the press. Were it to stay set, a caller asking each frame would
    // keep switching back and forth.
    EXPECT_FALSE(w->takeFullscreenToggle()) << "once per press";
    EXPECT_FALSE(w->minimised());
    EXPECT_GT(w->pixelsPerPoint().x, 0);
    // Clears the key event and whatever opening the window queued, so that a later test in this
    // process does not receive them.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
