/*
 * Each enabling starts a routine that spawns a burst, waits a random pause and repeats.
 */
#include "scenery/FireworkShow.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"

namespace pb {

void FireworkShow::onEnable() {
    startRoutine(show());
}

Routine FireworkShow::show() {
    for (int i = 0; i < bursts; ++i) {
        // Read anew for each burst, so the show follows a moving camera.
        Vec2 centre = Camera::main() ? Camera::main()->transform().position2D() : Vec2{};
        Vec3 at{centre.x + Random::range(-spreadX, spreadX), centre.y + Random::range(minY, maxY),
                0};
        spawn(burstTemplate, at);
        float pause = Random::range(minPause, maxPause);
        co_await wait(pause);
    }
}

}  // namespace pb
