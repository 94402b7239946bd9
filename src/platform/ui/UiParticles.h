#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Color.h"
#include "platform/ui/Graphic.h"

namespace pb {

// A burst of small pictures thrown out from the centre of a UI element and
// fading as they fall: sparkles round a star, coins round a counter. The
// world's particle effects draw under the UI; this one draws in its place
// among the UI. It takes no touches.
class UiParticles : public Graphic {
  public:
    std::string sprite;  // by atlas name; empty draws plain squares
    int count = 16;
    float minSpeed = 250, maxSpeed = 650;  // canvas units per second
    float minSize = 18, maxSize = 42;      // canvas units
    float lifetime = 0.8f;                 // seconds
    float gravity = -900;                  // canvas units per second squared (y up)
    float spin = 360;                      // degrees per second, either way
    Color endColor{1, 1, 1, 0};            // the colour it fades to
    bool useUnscaledTime = true;           // bursts also play while the game is frozen
    uint32_t seed = 1;

    void onCreate() override;
    void onFrame() override;
    void draw(UiPainter& painter) override;

    // Throws out `count` new pieces (those still flying stay).
    void play();
    bool isPlaying() const { return !pieces_.empty(); }
    int aliveCount() const { return static_cast<int>(pieces_.size()); }

  private:
    struct Piece {
        Vec2 position, velocity;
        float age = 0, size = 0, rotation = 0, spin = 0;
    };
    float random();
    std::vector<Piece> pieces_;
    uint32_t state_ = 1;
};

}  // namespace pb
