#include "bus/FireButton.h"

#include "state/PauseFlags.h"

namespace pb {

void FireButton::onPointerDown(const Pointer&) {
    if (!PauseFlags::GameIsFreezed) Pressed = true;
}

void FireButton::onPointerUp(const Pointer&) {
    // A release while a tab holds the game is ignored: the flag stays set
    // until the next press and release.
    if (Pressed && !PauseFlags::GameIsFreezed) Pressed = false;
}

}  // namespace pb
