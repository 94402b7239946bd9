#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Loop.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"

namespace pbtest {

// This folder in the source tree: the test art and the golden pictures live
// beside the tests so that they never change with the game's own art.
inline std::filesystem::path renderTestDir() {
    return std::filesystem::path(__FILE__).parent_path();
}
inline std::string testArtDir() {
    return (renderTestDir() / "art").string();
}

// The drawing layers these tests use, back to front, as a game would give them.
inline std::vector<std::string> testLayers() {
    return {"Background", "Default", "School", "dialog", "ONLYMENU+", "UI", "Overlay"};
}

// An engine with a headless render system over the test art and a camera at
// the origin (half-height 5), for drawing a frame and looking at its pixels.
struct RenderWorld {
    explicit RenderWorld(int width = 320, int height = 180) {
        pb::SortingLayers::set(testLayers());
        pb::RenderConfig c;
        c.headless = true;
        c.windowSize = {width, height};
        c.artDir = testArtDir();
        render = &engine.addSystem(std::make_unique<pb::RenderSystem>(c));
        pb::SceneObject& cam = engine.scene().create("Main Camera");
        cam.tag = "MainCamera";
        camera = &cam.add<pb::Camera>();
        camera->background = pb::Color::black();
    }

    // Runs one frame and returns what it drew.
    const pb::Image& frame() {
        render->requestCapture();
        engine.frame(pb::Loop::kFixedFrame);
        return render->lastCapture();
    }
    // The pixel under a world point in the last frame, as 0xRRGGBB.
    uint32_t rgbAt(pb::Vec2 world) const {
        pb::Vec2 s = camera->view(render->renderer()->size()).worldToScreen(world);
        const pb::Image& img = render->lastCapture();
        int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) {
            ADD_FAILURE() << "(" << world.x << ", " << world.y << ") is off the screen";
            return 0;
        }
        const uint8_t* p = img.pixel(x, y);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }

    pb::Engine engine;
    pb::RenderSystem* render = nullptr;
    pb::Camera* camera = nullptr;
};

}  // namespace pbtest
