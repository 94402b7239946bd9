/*
 * Tracks which pointers hold a button down and changes its look when the first arrives or the last
 * leaves. Clicking is separate: onPointerUp runs no callbacks, click() does. Control input drives
 * both, sending a made-up pointer through PointerHooks and then calling click().
 */
#include "platform/ui/Button.h"

#include "platform/engine/SceneObject.h"
#include "platform/input/Pointer.h"
#include "platform/input/PointerHooks.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace pb {
namespace {

// The fixed id lets the release erase what the press inserted.
Pointer controlPointer(const SceneObject& o, Pointer::Phase phase) {
    Pointer p;
    p.id = Pointer::kControlId;
    p.phase = phase;
    if (auto* r = o.get<RectTransform>()) p.position = p.pressPosition = r->screenCenter();
    return p;
}

}  // namespace

void Button::setInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // Once dropped, a held pointer's later release finds no id to erase and changes nothing.
    if (!on && !pointers_.empty()) {
        pointers_.clear();
        if (pressedLook) pressedLook(false);
    }
    showLook();
}

void Button::showLook() {
    if (Graphic* g = tintTarget.get())
        g->color = !interactable_ ? disabledColor : pressed() ? pressedColor : normalColor;
}

void Button::onPointerDown(const Pointer& p) {
    if (!interactable_) return;
    bool was = pressed();
    pointers_.insert(p.id);
    if (!was) {
        showLook();
        if (pressedLook) pressedLook(true);
    }
}

void Button::onPointerUp(const Pointer& p) {
    // With two fingers down, lifting one stops here and the pressed look stays.
    if (!pointers_.erase(p.id) || pressed()) return;
    showLook();
    if (pressedLook) pressedLook(false);
}

void Button::onDisable() {
    if (pointers_.empty()) return;
    pointers_.clear();
    showLook();
    if (pressedLook) pressedLook(false);
}

void Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    // Copied: a callback may change the list (a button that rewires itself).
    auto callbacks = onClick;
    for (auto& f : callbacks)
        if (f) f();
    // Checked again because a callback may have deactivated the object.
    if (object().activeInHierarchy()) PointerHooks::releasedAsButton(object());
}

void Button::controlPressed() {
    PointerHooks::down(object(), controlPointer(object(), Pointer::Phase::Began));
}

void Button::controlReleased() {
    PointerHooks::up(object(), controlPointer(object(), Pointer::Phase::Ended));
    // click() makes its own checks, so a button disabled while held runs no callbacks.
    click();
}

}  // namespace pb
