#pragma once

#include <string>

#include "platform/render/Atlas.h"

namespace pb {

// How the game draws, set by the start-up from the command line.
struct RenderConfig {
    struct Size {
        int width = 1280, height = 720;
    };

    // No window: frames are drawn by the software renderer into memory, and
    // only the frames asked for (screenshots) are drawn at all.
    bool headless = false;
    Size windowSize;  // the window, or the headless picture, in pixels
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Parabus";
    // The baked art; empty: "art" in the asset folder.
    std::string artDir;
    // Headless runs draw every frame (benchmarks), not only captured ones.
    bool drawEveryFrame = false;
    Atlas::Options atlas;
};

}  // namespace pb
