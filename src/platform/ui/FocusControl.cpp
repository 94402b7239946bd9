/*
 * Passes one named control to the navigator beside it, according to the role. The navigator is
 * looked up at each call, so a missing or disabled one receives nothing.
 */
#include "platform/ui/FocusControl.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/FocusNavigator.h"

namespace pb {
namespace {

FocusNavigator* navigatorOf(const Component& c) {
    auto* n = c.object().get<FocusNavigator>();
    return n && n->isActiveAndEnabled() ? n : nullptr;
}

}  // namespace

bool FocusControl::controlUsable() const {
    return isActiveAndEnabled() && navigatorOf(*this);
}

void FocusControl::controlPressed() {
    FocusNavigator* n = navigatorOf(*this);
    if (!n) return;
    if (role == Role::Submit) n->submitDown();
    if (role == Role::Back) n->back();
}

void FocusControl::controlReleased() {
    FocusNavigator* n = navigatorOf(*this);
    if (!n) return;
    if (role == Role::Submit) n->submitUp();
    // Centres the stick; otherwise the navigator would keep repeating the held direction in its
    // onFrame.
    if (role == Role::Move) n->stick({});
}

void FocusControl::controlAxis(Vec2 value) {
    if (role != Role::Move) return;
    if (FocusNavigator* n = navigatorOf(*this)) n->stick(value);
}

}  // namespace pb
