#pragma once

#include "platform/engine/Math.h"

namespace pb {

// One touch (or the mouse while its left button is held) as the game sees it
// in one frame. Positions are in screen pixels from the top-left corner, the
// way touches arrive from the device. Every touch shows Began in one frame and
// Ended in a later one, even when the finger was faster than a frame.
struct Pointer {
    enum class Phase { Began, Moved, Stationary, Ended };

    // The mouse is 0, fingers count up from 1; presses made by keys, the
    // gamepad or a script on a named control use negative ids.
    static constexpr int kMouseId = 0;
    static constexpr int kControlId = -1;

    int id = 0;
    Phase phase = Phase::Began;
    Vec2 position;       // now
    Vec2 delta;          // since the previous frame
    Vec2 pressPosition;  // where it began
    // Ended because the window lost focus (or the press was taken over by a
    // drag), not lifted by the player: no click follows.
    bool canceled = false;

    bool began() const { return phase == Phase::Began; }
    bool ended() const { return phase == Phase::Ended; }
};

}  // namespace pb
