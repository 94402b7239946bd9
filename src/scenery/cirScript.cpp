/*
 * Gives the figure a random size at creation; SpawnInRandomPlace then picks a clip with its
 * lifetime and schedules the figure's destruction.
 */
#include "scenery/cirScript.h"

#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/ClipPlayer.h"

namespace pb {

void cirScript::onCreate() {
    float r = Random::range(kScaleMin, kScaleMax);
    transform().setLocalScale({r, r, 0});
}

cirScript::Run cirScript::runFor(bool up, bool center, int side) {
    if (up) {
        if (center) return {"UpperCenter", 6.5f};
        return side == 1 ? Run{"Upper2", 5} : Run{"Upper1", 6.5f};
    }
    if (center) return {"DownCenter", 7.5f};
    return side == 1 ? Run{"Down2", 6.5f} : Run{"Down1", 5};
}

void cirScript::SpawnInRandomPlace(bool up) {
    // A centre school ignores this draw, since it has one clip per lane.
    int a = Random::range(0, 2);
    Run run = runFor(up, isCenter, a);
    if (auto* clips = object().get<ClipPlayer>()) clips->play(run.clip);
    // Scheduled even without a ClipPlayer, so such a figure still goes.
    SelfDestroy(run.seconds);
}

void cirScript::SelfDestroy(float time) {
    object().scene().destroy(&object(), time);
}

}  // namespace pb
