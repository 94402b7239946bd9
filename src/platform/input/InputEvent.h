#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace pb {

// One raw happening, from the device, a script or a test, before the input
// system turns it into touch phases and control presses.
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        ControlPress,  // a named control is pressed (held until released)
        ControlRelease,
        StickAxis,  // the virtual joystick of one source; (0, 0) lets go
        FocusLost,  // the window lost focus or the game went to the background
        Wheel,      // the mouse wheel turned at `position` by `axis` (x right, y up)
    };
    // Who holds a control or the virtual stick: several may at once (Space and
    // a gamepad button may both hold one control), and it is let go when all have.
    enum class Source { Script, Keyboard, Gamepad, Focus };

    Kind kind = Kind::PointerDown;
    int pointerId = 0;
    // Screen pixels from the top-left; when `fraction` is set, fractions of the
    // screen's width and height instead (scripts), converted when applied.
    Vec2 position;
    bool fraction = false;
    bool canceled = false;  // PointerUp without a click
    std::string control;
    Source source = Source::Script;
    // Keyboard and gamepad holds are told apart by the key or button.
    int sourceDetail = 0;
    Vec2 axis;

    static InputEvent pointer(Kind kind, int id, Vec2 position, bool fraction = false) {
        InputEvent e;
        e.kind = kind;
        e.pointerId = id;
        e.position = position;
        e.fraction = fraction;
        return e;
    }
    static InputEvent controlEvent(Kind kind, std::string name, Source source = Source::Script,
                                   int detail = 0) {
        InputEvent e;
        e.kind = kind;
        e.control = std::move(name);
        e.source = source;
        e.sourceDetail = detail;
        return e;
    }
    static InputEvent stick(Vec2 value, Source source = Source::Script) {
        InputEvent e;
        e.kind = Kind::StickAxis;
        e.axis = value;
        e.source = source;
        return e;
    }
    static InputEvent wheel(Vec2 position, Vec2 amount, bool fraction = false) {
        InputEvent e;
        e.kind = Kind::Wheel;
        e.position = position;
        e.fraction = fraction;
        e.axis = amount;
        return e;
    }
    static InputEvent focusLost() {
        InputEvent e;
        e.kind = Kind::FocusLost;
        return e;
    }
};

}  // namespace pb
