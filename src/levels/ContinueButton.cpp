#include "levels/ContinueButton.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace pb {

void ContinueButton::onFrame() {
    if (!moveUI) return;
    SceneObject* target = pointToMove.get();
    if (!target) return;
    float goalY = target->transform().position().y;
    float step = kSlideSpeed * engine().clock().deltaTime();
    for (const ObjectRef& ref : gosToMove) {
        SceneObject* o = ref.get();
        if (!o) continue;
        Vec3 p = o->transform().position();
        Vec3 goal{p.x, goalY, 0};
        Vec3 d = goal - p;
        float len = d.length();
        o->transform().setPosition(len <= step || len < 1e-6f ? goal : p + d * (step / len));
    }
}

void ContinueButton::SetFinalMenu() {
    // The results panel itself (rewards, stars, the way on) is shown here.
    FinalMenuIsStarted = true;
}

}  // namespace pb
