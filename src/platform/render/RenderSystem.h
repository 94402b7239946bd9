#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/render/CameraView.h"
#include "platform/render/Line.h"
#include "platform/render/RenderConfig.h"

namespace pb {

class Atlas;
struct Image;
class Renderer;
class Window;

// Drawing in the frame loop. animate() advances animators, clip players and
// particles; draw() clears the frame and draws the world (every enabled
// Drawable by sorting layer, order in layer and creation order, then the
// debug lines); other systems (the UI) draw between draw() and present()
// through renderer(), if drawingThisFrame(); present() draws the layers
// above the UI (the screen fade), writes a requested screenshot and shows
// the frame.
//
// Add it before the UI system, so that the UI draws over the world.
class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(RenderConfig config = {});
    ~RenderSystem() override;

    // False when no renderer could be made (no display); the game still runs.
    bool ok() const { return renderer_ != nullptr; }
    const RenderConfig& config() const { return config_; }
    Renderer* renderer() const { return renderer_.get(); }
    Window* window() const { return window_.get(); }
    // The atlas, built on first use (headless runs build it for their first
    // captured frame, so runs without screenshots never read the art).
    Atlas& atlas();
    bool hasAtlas() const { return atlas_ != nullptr; }
    // The live system's atlas if it has been built, for components.
    static Atlas* activeAtlas();

    // True between this frame's draw() and present() when the frame is being
    // drawn: the UI draws only then.
    bool drawingThisFrame() const { return drawing_; }
    // The main camera's view in the last drawn frame.
    const CameraView& view() const { return view_; }

    // Writes the next drawn frame (headless: draws the next frame for it) to
    // a PNG file, UI included.
    void requestScreenshot(std::string path);
    // Writes the frame whose Clock::frameCount() is `frame` (1 is the first).
    void requestScreenshot(std::string path, uint64_t frame);
    bool screenshotPending() const { return !shots_.empty(); }
    // Keeps the next drawn frame in memory (lastCapture), for tests and tools.
    void requestCapture() { shots_.push_back({{}, 0}); }
    const Image& lastCapture() const;

    // Collider outlines and other world-space lines, drawn over the world
    // when set.
    std::function<void(std::vector<Line>&)> debugLines;

    // Seconds from construction to the end of the first drawn frame (0 until
    // then), atlas included.
    double firstFrameSeconds() const { return firstFrameSeconds_; }
    struct FrameStats {
        int drawables = 0;
        int quads = 0;
        int culled = 0;
        int drawCalls = 0;
    };
    const FrameStats& lastFrame() const { return stats_; }

    void input(Engine& engine) override;
    void animate(Engine& engine, float dt) override;
    void draw(Engine& engine) override;
    void present(Engine& engine) override;

  private:
    struct Shot {
        std::string path;
        uint64_t frame;  // 0: the next drawn frame
    };
    bool captureDue(uint64_t frame) const;
    void drawLayers(bool aboveUi);

    RenderConfig config_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Atlas> atlas_;
    std::deque<Shot> shots_;
    CameraView view_;
    FrameStats stats_;
    bool drawing_ = false;
    uint64_t frame_ = 0;
    double started_ = 0;
    double firstFrameSeconds_ = 0;
    std::vector<Line> lines_;
    std::unique_ptr<Image> lastCapture_;
};

}  // namespace pb
