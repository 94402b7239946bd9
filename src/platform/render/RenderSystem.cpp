/*
 * Owns the window, the renderer and the atlas, and runs the visual side of a frame. input handles
 * window requests, animate advances the animated components, draw paints the layers below the UI
 * rank, and present adds the remaining layers, serves screenshots and shows the picture. draw must
 * come before present: it leaves the view, the frame number and the drawing_ flag that present
 * relies on. Without a window the picture is made in memory, normally only for frames that a
 * screenshot asks for.
 */
#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Assets.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/DrawContext.h"
#include "platform/render/DrawList.h"
#include "platform/render/Drawable.h"
#include "platform/render/Image.h"
#include "platform/render/Particles.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Window.h"

namespace pb {

namespace {

// The most recently constructed system; activeAtlas reads it for callers that hold no
// RenderSystem.
RenderSystem* g_active = nullptr;

// A steady clock, so changes to the system time cannot distort the measured start-up.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RenderSystem::RenderSystem(RenderConfig config)
    : config_(std::move(config)), started_(now()), lastCapture_(std::make_unique<Image>()) {
    int w = std::max(config_.windowSize.width, 16), h = std::max(config_.windowSize.height, 16);
    if (!config_.headless) {
        window_ = Window::open({w, h, config_.fullscreen, config_.title});
        // Both the window and its renderer must succeed. If either fails, the system switches to
        // headless for good, and draw then skips frames as in any headless run.
        if (window_) renderer_ = Renderer::forWindow(window_->sdl(), config_.vsync);
        if (!renderer_) {
            Log::error("No window to draw in; drawing off screen instead");
            window_.reset();
            config_.headless = true;
        }
    }
    if (config_.headless) renderer_ = Renderer::software(w, h);
    if (renderer_) Camera::setScreenSize(renderer_->size());
    g_active = this;
    // A window shows its first frame at once, so the art is read up front.
    if (window_) atlas();
}

RenderSystem::~RenderSystem() {
    for (const Shot& s : shots_)
        if (!s.path.empty())
            Log::error("Screenshot not written: " + s.path +
                       (s.frame ? " (the run ended before frame " + std::to_string(s.frame) + ")"
                                : " (no frame was drawn after the request)"));
    // A newer system may have taken the place already, and then it must stay registered.
    if (g_active == this) g_active = nullptr;
    atlas_.reset();  // its textures belong to the renderer
    renderer_.reset();
}

// Null until the atlas has been built; asking here does not build it.
Atlas* RenderSystem::activeAtlas() {
    return g_active ? g_active->atlas_.get() : nullptr;
}

// Builds on first use and returns the same atlas afterwards, so headless runs put off reading the
// art until something needs it.
Atlas& RenderSystem::atlas() {
    if (!atlas_) {
        std::string dir = config_.artDir.empty() ? assetPath("art") : config_.artDir;
        // Without a renderer the atlas still gives names and sizes; its
        // pictures go to a tiny software renderer that is never shown.
        if (!renderer_) renderer_ = Renderer::software(16, 16);
        atlas_ = Atlas::build(*renderer_, dir, config_.atlas);
        Log::info("Atlas: " + std::to_string(atlas_->art().size()) + " sprites on " +
                  std::to_string(atlas_->pageCount()) + " pages in " +
                  std::to_string(static_cast<int>(atlas_->buildSeconds() * 1000 + 0.5)) + " ms");
    }
    return *atlas_;
}

const Image& RenderSystem::lastCapture() const {
    return *lastCapture_;
}

// Frame 0 stands for the next frame drawn. An empty path sends the picture to lastCapture instead
// of a file.
void RenderSystem::requestScreenshot(std::string path) {
    shots_.push_back({std::move(path), 0});
}

void RenderSystem::requestScreenshot(std::string path, uint64_t frame) {
    shots_.push_back({std::move(path), frame});
}

// Compares with <= so that a request whose frame passed undrawn, for instance while the window was
// minimised, is met by the next drawn frame.
bool RenderSystem::captureDue(uint64_t frame) const {
    return std::any_of(shots_.begin(), shots_.end(),
                       [&](const Shot& s) { return s.frame == 0 || s.frame <= frame; });
}

void RenderSystem::input(Engine& engine) {
    if (!window_) return;
    // The event watch sees events as they are pumped; the input system still
    // reads them from the queue.
    SDL_PumpEvents();
    if (window_->takeFullscreenToggle()) window_->toggleFullscreen();
    if (window_->takeCloseRequest()) engine.requestQuit();
}

// Hands over both the scaled and the unscaled step, so components can keep moving in real time
// when game time is slowed; particle emitters choose by useUnscaledTime.
void RenderSystem::animate(Engine& engine, float dt) {
    float unscaled = engine.clock().unscaledDeltaTime();
    Animator::advanceAll(dt, unscaled);
    ClipPlayer::advanceAll(dt, unscaled);
    Particles::advanceAll(dt, unscaled);
}

void RenderSystem::draw(Engine& engine) {
    frame_ = engine.clock().frameCount();
    // Cleared before the early returns, so present does nothing for a skipped frame.
    drawing_ = false;
    if (!renderer_) return;
    if (window_ && window_->minimised()) return;
    if (config_.headless && !config_.drawEveryFrame && !captureDue(frame_)) return;
    drawing_ = true;
    // Makes sure atlas_ exists, as it is dereferenced directly from here on.
    atlas();

    Vec2 screen = renderer_->size();
    Camera::setScreenSize(screen);
    Camera* cam = Camera::main();
    view_ = cam ? cam->view(screen) : CameraView::fit({0, 0}, 5, screen);
    Color background = cam ? cam->background : Color::black();
    // Reset once per frame; the two drawLayers passes, here and in present, both add to it.
    stats_ = {};

    // Half a pixel of tolerance keeps rounding from producing bars: a 1279.7 wide viewport on a
    // 1280 screen counts as full.
    bool bars = view_.viewport.w < screen.x - 0.5f || view_.viewport.h < screen.y - 0.5f;
    renderer_->beginFrame(bars ? Color::black() : background);
    if (bars) {
        // The frame was cleared to black for the bars, so the background is painted into the
        // viewport alone, and the clip keeps world drawing inside it.
        renderer_->fillRect(view_.viewport, background, Renderer::Blend::None);
        renderer_->pushClip(view_.viewport);
    }
    drawLayers(false);
    if (debugLines) {
        lines_.clear();
        debugLines(lines_);
        DrawContext ctx(*renderer_, *atlas_, view_);
        // Thickens lines on tall screens: 1.5 at a height of 720, 2.25 at 1080.
        float width = std::max(1.5f, screen.y / 480.f);
        for (const Line& l : lines_)
            ctx.line(l.a, l.b, width, l.color);
    }
    // Lifted before the frame goes on, so the layers drawn in present are not cut to the viewport.
    if (bars) renderer_->popClip();
    renderer_->flush();
}

// Splits the sorted list at the UI rank: false draws ranks below it, true that rank and higher.
// Whatever is drawn between the two calls therefore lands between the two groups.
void RenderSystem::drawLayers(bool aboveUi) {
    DrawContext ctx(*renderer_, *atlas_, view_);
    const int ui = SortingLayers::uiRank();
    for (Drawable* d : DrawList::sorted()) {
        bool above = d->layerRank() >= ui;
        if (above != aboveUi || !d->isActiveAndEnabled()) continue;
        d->draw(ctx);
        ++stats_.drawables;
    }
    stats_.quads += ctx.quadsDrawn();
    stats_.culled += ctx.quadsCulled();
}

void RenderSystem::present(Engine&) {
    if (!drawing_) return;
    drawLayers(true);
    renderer_->flush();
    // Read after the last flush, so batches still waiting are counted.
    stats_.drawCalls = renderer_->stats().drawCalls;
    // Pixels are read before the renderer presents, while the finished frame is still there to
    // read. One read serves all requests that are due, and later ones stay queued.
    if (captureDue(frame_)) {
        Image frame;
        bool read = renderer_->readPixels(frame);
        for (auto it = shots_.begin(); it != shots_.end();) {
            if (it->frame != 0 && it->frame > frame_) {
                ++it;
                continue;
            }
            if (it->path.empty())
                *lastCapture_ = frame;
            else if (read && frame.savePng(it->path))
                Log::info("Screenshot written: " + it->path);
            it = shots_.erase(it);
        }
    }
    renderer_->present();
    // Set at the first presented frame only, and measured from construction, so it includes
    // opening the window and building the atlas.
    if (firstFrameSeconds_ == 0) firstFrameSeconds_ = now() - started_;
    drawing_ = false;
}

}  // namespace pb
