/*
 * Translates SDL events one at a time into InputEvents appended to the caller's list. Held keys,
 * buttons, fingers and the mouse button are remembered, so an event is passed on only when it
 * changes that state, and a repeated down or a stray up is dropped. Stick directions are
 * recomputed from the held lists and the pad axes, so those must be updated before stickChanged
 * runs. Press counts are gathered separately and wait for takePresses.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/Pointer.h"

namespace pb {
namespace {

using K = InputEvent::Kind;
using Src = InputEvent::Source;

bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

void erase(std::vector<int>& v, int x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The int16 range is lopsided: -32768 / 32767 is slightly below -1, so the clamp brings it back to
// exactly -1.
float axis(int16_t raw) {
    return std::clamp(raw / 32767.f, -1.f, 1.f);
}

}  // namespace

SdlInput::SdlInput(KeyBindings bindings) : bindings_(std::move(bindings)) {
    setHints();
}

// An entry in pads_ stands for one open reference, so one close per entry balances it.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

void SdlInput::setHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool SdlInput::keyHeld(int scancode) const {
    return contains(keys_, scancode);
}

bool SdlInput::gamepadButtonHeld(int button) const {
    return contains(padButtons_, button);
}

// Writes no events itself: translate pushes FocusLost alongside it, in place of single releases.
// Ups that arrive afterwards find nothing held and are dropped, and so are moves of fingers that
// were down before. Open pads and the press counts are kept.
void SdlInput::releaseAll() {
    keys_.clear();
    padButtons_.clear();
    keyStick_ = {};
    padStick_ = {};
    padAxes_ = {};
    mouseDown_ = false;
    fingers_.clear();
}

// Finger positions come normalised to 0..1 and are scaled by the window's pixel size. Mouse
// positions come in window points. With no window, normalised values use the fallback screen and
// others pass through unchanged.
Vec2 SdlInput::toPixels(uint32_t windowId, float x, float y, bool normalised) const {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) {
        if (normalised) return {x * fallbackScreen_.x, y * fallbackScreen_.y};
        return {x, y};
    }
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(w, &pw, &ph);
    SDL_GetWindowSize(w, &ww, &wh);
    if (normalised) return {x * pw, y * ph};
    // Mouse positions are in window points; drawing is in pixels (high-DPI screens).
    float sx = ww > 0 ? static_cast<float>(pw) / ww : 1.f;
    float sy = wh > 0 ? static_cast<float>(ph) / wh : 1.f;
    return {x * sx, y * sy};
}

// Only a finger going down may create an id. For an unknown finger that moves or lifts the answer
// is -1, which tells translate to drop the event, for instance after releaseAll forgot the finger.
int SdlInput::fingerPointer(int64_t fingerId, bool create) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id, so ids stay small and a lifted finger's id is reused.
    int id = 1;
    // With ids 1 and 3 in use the search stops at 2. It must end, as the map holds finitely many
    // ids.
    for (;; ++id) {
        bool taken = false;
        for (auto& [f, p] : fingers_)
            if (p == id) taken = true;
        if (!taken) break;
    }
    fingers_[fingerId] = id;
    return id;
}

// Recomputes both sticks and emits one only when it differs from the last value sent. The keyboard
// and gamepad sticks are tracked apart, so a change in one sends nothing for the other.
void SdlInput::stickChanged(std::vector<InputEvent>& out) {
    Vec2 k = bindings_.stickFromKeys(keys_);
    if (!(k == keyStick_)) {
        keyStick_ = k;
        out.push_back(InputEvent::stick(k, Src::Keyboard));
    }
    // The d-pad wins over the analogue stick while it is held.
    Vec2 p = bindings_.stickFromButtons(padButtons_);
    // A zero sum also covers opposite d-pad directions held together, so the analogue stick is
    // read then too.
    if (p == Vec2{}) {
        p = padAxes_;
        float len = p.length();
        float dz = bindings_.stickDeadZone;
        if (len <= dz) {
            p = {};
        } else {
            // Rescales the length so it grows from 0 at the edge of the dead zone instead of
            // jumping. With a dead zone of 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
            // Corners that reach past length 1 are capped at 1, and the direction is kept.
            float scaled = std::min(1.f, (len - dz) / (1.f - dz));
            p = p * (scaled / len);
        }
    }
    // Changes of 0.001 or less in length are held back as jitter. A return to exactly zero is sent
    // however small the change, or the stick could stay slightly pushed.
    if ((p - padStick_).lengthSquared() > 1e-6f || (p == Vec2{} && !(padStick_ == Vec2{}))) {
        padStick_ = p;
        out.push_back(InputEvent::stick(p, Src::Gamepad));
    }
}

void SdlInput::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            backgrounded_ = true;
            out.push_back(InputEvent::focusLost());
            releaseAll();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.push_back(InputEvent::focusLost());
                releaseAll();
            }
            break;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // With the hints set SDL makes no mouse events from touches; should a
            // platform still send them, they are dropped here so a finger is one
            // touch only.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops an up whose down was forgotten by releaseAll, and a second down without an up.
            if (down == mouseDown_) break;
            mouseDown_ = down;
            Vec2 p = toPixels(e.button.windowID, static_cast<float>(e.button.x),
                              static_cast<float>(e.button.y), false);
            out.push_back(
                InputEvent::pointer(down ? K::PointerDown : K::PointerUp, Pointer::kMouseId, p));
            break;
        }
        case SDL_MOUSEMOTION: {
            // Motion counts only while the left button is held, so plain hovering makes no pointer
            // events.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            Vec2 p = toPixels(e.motion.windowID, static_cast<float>(e.motion.x),
                              static_cast<float>(e.motion.y), false);
            out.push_back(InputEvent::pointer(K::PointerMove, Pointer::kMouseId, p));
            break;
        }

        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL reports a flipped wheel with its signs reversed; multiplying by -1 restores
            // them, so a y of -1 becomes 1.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            Vec2 p = toPixels(e.wheel.windowID, static_cast<float>(e.wheel.mouseX),
                              static_cast<float>(e.wheel.mouseY), false);
            out.push_back(InputEvent::wheel(p, {e.wheel.preciseX * flip, e.wheel.preciseY * flip}));
            break;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made from the mouse
            bool down = e.type == SDL_FINGERDOWN;
            int id = fingerPointer(e.tfinger.fingerId, down);
            if (id < 0) break;
            Vec2 p = toPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            K kind = down ? K::PointerDown : e.type == SDL_FINGERUP ? K::PointerUp : K::PointerMove;
            out.push_back(InputEvent::pointer(kind, id, p));
            // Forgotten only after the up event was built with its id; from here the id is free
            // for another finger.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is not a new press and must not raise the count.
            if (e.key.repeat) break;
            int code = e.key.keysym.scancode;
            // Counted before the bindings: tools read unbound keys too.
            if (e.type == SDL_KEYDOWN && !keyHeld(code)) ++presses_.keys[code];
            const KeyBindings::Action* a = bindings_.forKey(code);
            if (!a) break;
            bool down = e.type == SDL_KEYDOWN;
            // keys_ holds bound keys only, so this test has to follow the lookup. It lets through
            // real changes alone, and no code enters the list twice.
            if (down == keyHeld(code)) break;
            if (down)
                keys_.push_back(code);
            else
                erase(keys_, code);
            if (a->control.empty())
                stickChanged(out);
            else
                out.push_back(InputEvent::controlEvent(down ? K::ControlPress : K::ControlRelease,
                                                       a->control, Src::Keyboard, code));
            break;
        }

        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one it is the instance
            // id. Pads are therefore stored under the instance id, so removal can find them.
            if (SDL_IsGameController(e.cdevice.which)) {
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    // Opening a pad that is already open gives a further reference to it, so the
                    // extra one is closed again.
                    if (pads_.count(id))
                        SDL_GameControllerClose(pad);
                    else
                        pads_[id] = pad;
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // A pulled-out pad sends no more ups for us to rely on, so held controls are
                // released here. Buttons that steer need no event of their own: once the list and
                // axes are cleared, stickChanged sends the stick back to zero.
                for (int b : std::vector<int>(padButtons_)) {
                    const KeyBindings::Action* a = bindings_.forButton(b);
                    if (a && !a->control.empty())
                        out.push_back(InputEvent::controlEvent(K::ControlRelease, a->control,
                                                               Src::Gamepad, b));
                }
                padButtons_.clear();
                padAxes_ = {};
                stickChanged(out);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int b = e.cbutton.button;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Counted before the held list changes below, since the test needs the state from
            // before this event.
            if (down && !gamepadButtonHeld(b)) ++presses_.buttons[b];
            const KeyBindings::Action* a = bindings_.forButton(b);
            if (!a) break;
            if (down == gamepadButtonHeld(b)) break;
            if (down)
                padButtons_.push_back(b);
            else
                erase(padButtons_, b);
            if (a->control.empty())
                stickChanged(out);
            else
                out.push_back(InputEvent::controlEvent(down ? K::ControlPress : K::ControlRelease,
                                                       a->control, Src::Gamepad, b));
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                padAxes_.x = axis(e.caxis.value);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                padAxes_.y = -axis(e.caxis.value);  // SDL counts down as positive
            } else {
                // Other axes, such as the right stick and the triggers, do not move the virtual
                // joystick.
                break;
            }
            stickChanged(out);
            break;
        default:
            break;
    }
}

}  // namespace pb
