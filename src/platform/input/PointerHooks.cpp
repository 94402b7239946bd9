/*
 * Runs a pointer hook over a snapshot of an object's components, through one helper shared by the
 * three kinds of hook.
 */
#include "platform/input/PointerHooks.h"

#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/input/Pointer.h"

namespace pb {
namespace {

template <class F>
void each(SceneObject& object, F f) {
    std::vector<Ref<Component>> list;
    list.reserve(object.components().size());
    for (const auto& c : object.components())
        list.emplace_back(c.get());
    // Checked just before the call, since an earlier hook in this round may have destroyed or
    // disabled this component. One added during the round waits for the next.
    for (auto& r : list)
        if (Component* c = r.get(); c && !c->destroyed() && c->isActiveAndEnabled()) f(*c);
}

}  // namespace

void PointerHooks::down(SceneObject& object, const Pointer& p) {
    each(object, [&](Component& c) { c.onPointerDown(p); });
}

void PointerHooks::up(SceneObject& object, const Pointer& p) {
    each(object, [&](Component& c) { c.onPointerUp(p); });
}

void PointerHooks::releasedAsButton(SceneObject& object) {
    each(object, [](Component& c) { c.onTouchReleasedAsButton(); });
}

}  // namespace pb
