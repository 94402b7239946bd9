/*
 * Holds one SDL window together with its share of SDL's video subsystem, and turns key and quit
 * events into two flags. open() takes the subsystem, the window and the event watch in that order,
 * and the destructor gives them back in reverse. The watch sets the flags as events arrive; the
 * two take functions hand a flag over and clear it.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace pb {

std::unique_ptr<Window> Window::open(const Options& o) {
    // Sharp pictures on high-DPI screens: ask for real pixels.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // The DPI hint is read as video starts, so it has to be set before this call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("No display for the window: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w) {
        Log::error(std::string("Could not open the window: ") + SDL_GetError());
        // No Window exists yet whose destructor would balance the init.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Window> out(new Window());
    out->window_ = w;
    SDL_SetWindowMinimumSize(w, 320, 240);
    // SDL keeps this raw address; returning the unique_ptr does not move the object itself.
    SDL_AddEventWatch(&Window::watch, out.get());
    return out;
}

Window::~Window() {
    SDL_DelEventWatch(&Window::watch, this);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::watch(void* self, SDL_Event* e) {
    auto* w = static_cast<Window*>(self);
    // Key repeats are skipped, so holding F11 asks for one toggle.
    if (e->type == SDL_KEYDOWN && !e->key.repeat) {
        SDL_Keycode k = e->key.keysym.sym;
        bool altEnter = k == SDLK_RETURN && (e->key.keysym.mod & KMOD_ALT);
        if (k == SDLK_F11 || altEnter) w->toggleRequested_ = true;
    } else if (e->type == SDL_QUIT) {
        w->closeRequested_ = true;
    }
    return 0;
}

bool Window::fullscreen() const {
    return SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::error(std::string("Could not change to or from fullscreen: ") + SDL_GetError());
}

bool Window::minimised() const {
    return SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
}

Vec2 Window::pixelsPerPoint() const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    // Avoids dividing by zero. Otherwise 2560 pixels across 1280 points give 2.
    if (w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(pw) / w, static_cast<float>(ph) / h};
}

bool Window::takeFullscreenToggle() {
    bool r = toggleRequested_;
    toggleRequested_ = false;
    return r;
}

bool Window::takeCloseRequest() {
    bool r = closeRequested_;
    closeRequested_ = false;
    return r;
}

}  // namespace pb
