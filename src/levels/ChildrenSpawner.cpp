/*
 * Runs one endless routine per lane, each of them waiting a random time and then calling spawn,
 * which creates a figure and has its script place it in that lane.
 */
#include "levels/ChildrenSpawner.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "scenery/cirScript.h"

namespace pb {

void ChildrenSpawner::onStart() {
    startRoutine(UpperLane());
    startRoutine(LowerLane());
}

Routine ChildrenSpawner::UpperLane() {
    co_await wait(Random::range(0.f, kFirstWaitMax));
    spawn(true);
    firstTime1 = false;
    for (;;) {
        co_await wait(Random::range(kPauseMin, kPauseMax));
        spawn(true);
    }
}

Routine ChildrenSpawner::LowerLane() {
    co_await wait(Random::range(0.f, kFirstWaitMax));
    // With this extra pause the first lower figure comes after 6.5 to 10 s. Later ones are 13 to
    // 16 s apart, twice the upper lane's 6.5 to 8.
    co_await wait(Random::range(kPauseMin, kPauseMax));
    spawn(false);
    firstTime2 = false;
    for (;;) {
        co_await wait(Random::range(kPauseMin, kPauseMax));
        co_await wait(Random::range(kPauseMin, kPauseMax));
        spawn(false);
    }
}

void ChildrenSpawner::spawn(bool up) {
    if (cir.empty()) return;
    SceneObject* figure = engine().templates().spawn(cir, transform().position(), {}, &object());
    auto* script = figure ? figure->get<cirScript>() : nullptr;
    if (!script) return;
    // Set first, so the script already has it when it places the figure.
    script->isCenter = isCenter;
    script->SpawnInRandomPlace(up);
}

}  // namespace pb
