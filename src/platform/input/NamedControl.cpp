/*
 * Turns the press and release of a named control into the component hooks a touch would fire,
 * under kControlId and with no position set.
 */
#include "platform/input/NamedControl.h"

#include "platform/engine/SceneObject.h"
#include "platform/input/Pointer.h"
#include "platform/input/PointerHooks.h"

namespace pb {

void NamedControl::controlPressed() {
    Pointer p;
    p.id = Pointer::kControlId;
    PointerHooks::down(object(), p);
}

void NamedControl::controlReleased() {
    Pointer p;
    p.id = Pointer::kControlId;
    p.phase = Pointer::Phase::Ended;
    PointerHooks::up(object(), p);
    // An onPointerUp hook may have deactivated the object; then no click follows.
    if (object().activeInHierarchy()) PointerHooks::releasedAsButton(object());
}

}  // namespace pb
