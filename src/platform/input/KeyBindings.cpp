/*
 * Keeps two flat tables, one for keys and one for gamepad buttons, that map an SDL code to an
 * action, and turns sets of held codes into a stick vector. Name-based binding first resolves the
 * name through SDL and then goes the same way as binding by code. Keys and buttons share the same
 * lookup, insert and sum helpers, so both follow the same rules.
 */
#include "platform/input/KeyBindings.h"

#include <SDL.h>

#include <algorithm>

namespace pb {
namespace {

// The pointer leads into the list itself, so a later bind may change the action behind it or leave
// it dangling when the vector grows.
const KeyBindings::Action* find(const std::vector<KeyBindings::Binding>& list, int code) {
    for (const auto& b : list)
        if (b.code == code) return &b.action;
    return nullptr;
}

// Binding a code again replaces its action, which keeps at most one entry per code.
void put(std::vector<KeyBindings::Binding>& list, int code, KeyBindings::Action a) {
    for (auto& b : list)
        if (b.code == code) {
            b.action = std::move(a);
            return;
        }
    list.push_back({code, std::move(a)});
}

Vec2 sum(const std::vector<KeyBindings::Binding>& list, const std::vector<int>& held) {
    Vec2 v;
    // Codes with no binding, or bound to a named control, add nothing. Left (-1, 0) with Right (1,
    // 0) cancels to 0; Left with A sums to -2 and is clamped to -1.
    for (int code : held)
        if (const auto* a = find(list, code); a && a->control.empty()) v += a->direction;
    // Two keys for the same way (Left and A) still make one step.
    v.x = std::clamp(v.x, -1.f, 1.f);
    v.y = std::clamp(v.y, -1.f, 1.f);
    return v;
}

}  // namespace

const KeyBindings::Action* KeyBindings::forKey(int scancode) const {
    return find(keys_, scancode);
}

const KeyBindings::Action* KeyBindings::forButton(int button) const {
    return find(buttons_, button);
}

void KeyBindings::bindKey(int scancode, Action action) {
    put(keys_, scancode, std::move(action));
}

void KeyBindings::bindButton(int button, Action action) {
    put(buttons_, button, std::move(action));
}

bool KeyBindings::bindKey(std::string_view keyName, Action action) {
    // The copy supplies the terminating zero SDL needs, which a string_view does not promise.
    SDL_Scancode code = SDL_GetScancodeFromName(std::string(keyName).c_str());
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    bindKey(static_cast<int>(code), std::move(action));
    return true;
}

bool KeyBindings::bindButton(std::string_view buttonName, Action action) {
    SDL_GameControllerButton b =
        SDL_GameControllerGetButtonFromString(std::string(buttonName).c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    bindButton(static_cast<int>(b), std::move(action));
    return true;
}

Vec2 KeyBindings::stickFromKeys(const std::vector<int>& held) const {
    return sum(keys_, held);
}

Vec2 KeyBindings::stickFromButtons(const std::vector<int>& held) const {
    return sum(buttons_, held);
}

}  // namespace pb
