#pragma once

#include <memory>
#include <string>

#include "platform/engine/Math.h"

struct SDL_Window;
union SDL_Event;

namespace pb {

// The game's window: resizable, high-DPI aware, with a desktop fullscreen
// toggle (F11 or Alt+Enter). It watches SDL's events without taking them
// from the queue, so the input system still sees every one.
class Window {
  public:
    struct Options {
        int width = 1280, height = 720;  // window coordinates (points)
        bool fullscreen = false;
        std::string title = "Parabus";
    };

    // nullptr (logged) when there is no display.
    static std::unique_ptr<Window> open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }

    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    // Minimised or hidden: nothing is drawn until it comes back.
    bool minimised() const;
    // Window coordinates (mouse and touch positions) to output pixels: more
    // than 1 on high-DPI screens.
    Vec2 pixelsPerPoint() const;

    // Requests noticed by the event watch since the last call.
    bool takeFullscreenToggle();
    bool takeCloseRequest();

  private:
    Window() = default;
    static int watch(void* self, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    bool toggleRequested_ = false;
    bool closeRequested_ = false;
};

}  // namespace pb
