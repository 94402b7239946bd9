#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/input/Pointer.h"
#include "platform/input/PointerHooks.h"
#include "platform/ui/RectTransform.h"

namespace pb {

float Joystick::snap(Vec2 v, bool horizontalAxis) {
    if (v.x == 0 && v.y == 0) return 0;
    // Eight sectors of 45 degrees centred on the axes and the diagonals.
    float angle = std::atan2(v.y, v.x) * kRadToDeg;
    int sector = static_cast<int>(std::lround(angle / 45.f));
    sector = ((sector % 8) + 8) % 8;
    static constexpr int kX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int kY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    return static_cast<float>(horizontalAxis ? kX[sector] : kY[sector]);
}

float Joystick::horizontal() const {
    if (!snapX || input_.x == 0) return input_.x;
    // A joystick that only moves along one axis snaps by the sign alone.
    return axes == Axes::Both ? snap(input_, true) : (input_.x > 0 ? 1.f : -1.f);
}

float Joystick::vertical() const {
    if (!snapY || input_.y == 0) return input_.y;
    return axes == Axes::Both ? snap(input_, false) : (input_.y > 0 ? 1.f : -1.f);
}

RectTransform* Joystick::handle() const {
    // A child named "Handle" when there is one (the battle's joystick keeps a
    // hint as its first child), otherwise the first child.
    SceneObject* h = object().findChild("Handle");
    if (!h) h = object().child(0);
    return h ? h->get<RectTransform>() : nullptr;
}

void Joystick::pressed() {
    if (onPressed) onPressed();
}

void Joystick::released() {
    if (onReleased) onReleased();
}

void Joystick::setInput(Vec2 raw) {
    if (axes == Axes::Horizontal) raw.y = 0;
    if (axes == Axes::Vertical) raw.x = 0;
    float len = raw.length();
    if (len <= deadZone || len == 0)
        raw = {};
    else if (len > 1)
        raw = raw / len;
    input_ = raw;
    if (RectTransform* h = handle()) {
        auto* self = object().get<RectTransform>();
        Vec2 radius = self ? self->size() * 0.5f : Vec2{};
        h->setAnchoredPosition(
            {input_.x * radius.x * handleRange, input_.y * radius.y * handleRange});
    }
}

void Joystick::reset() {
    held_ = false;
    byControl_ = false;
    setInput({});
}

void Joystick::onPointerDown(const Pointer& p) {
    if (held_) return;  // one finger steers; a second one is ignored
    held_ = true;
    pointer_ = p.id;
    byControl_ = p.id == Pointer::kControlId;
    pressed();
    if (!byControl_) pointerDragged(p);
}

void Joystick::pointerDragged(const Pointer& p) {
    if (!held_ || p.id != pointer_ || byControl_) return;
    auto* self = object().get<RectTransform>();
    if (!self) return;
    Vec2 local = self->screenToLocal(p.position) - self->rect().center();
    Vec2 radius = self->size() * 0.5f;
    setInput({radius.x > 0 ? local.x / radius.x : 0.f, radius.y > 0 ? local.y / radius.y : 0.f});
}

void Joystick::onPointerUp(const Pointer& p) {
    if (!held_ || p.id != pointer_) return;
    released();
    reset();
}

void Joystick::onDisable() {
    if (!held_) {
        setInput({});
        return;
    }
    released();
    reset();
}

// Keys and the gamepad press it the way a touch does, so components on the
// joystick's object hear the same pointer hooks.
void Joystick::controlPressed() {
    if (held_) return;
    Pointer p;
    p.id = Pointer::kControlId;
    if (auto* self = object().get<RectTransform>())
        p.position = p.pressPosition = self->screenCenter();
    PointerHooks::down(object(), p);
}

void Joystick::controlAxis(Vec2 value) {
    if (held_ && byControl_) setInput(value);
}

void Joystick::controlReleased() {
    if (!held_ || !byControl_) return;
    Pointer p;
    p.id = Pointer::kControlId;
    p.phase = Pointer::Phase::Ended;
    if (auto* self = object().get<RectTransform>())
        p.position = p.pressPosition = self->screenCenter();
    PointerHooks::up(object(), p);
}

}  // namespace pb
