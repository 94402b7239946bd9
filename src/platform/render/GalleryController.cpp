#include "platform/render/GalleryController.h"

#include <SDL.h>

#include "platform/engine/Engine.h"

namespace pb {

int GalleryController::requestedPage = 0;

void GalleryController::onFrame() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // headless: no keyboard
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    bool prev = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_PAGEUP];
    bool next = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_PAGEDOWN];
    int turn = (next && !nextDown_) - (prev && !previousDown_);
    previousDown_ = prev;
    nextDown_ = next;
    if (turn == 0 || pageCount <= 0) return;
    requestedPage = ((page + turn) % pageCount + pageCount) % pageCount;
    engine().scenes().load(engine().scenes().current());
}

}  // namespace pb
