#include "platform/input/KeyBindings.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Controls.h"

namespace pb {
namespace {

const KeyBindings::Action* find(const std::vector<KeyBindings::Binding>& list, int code) {
    for (const auto& b : list)
        if (b.code == code) return &b.action;
    return nullptr;
}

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
    for (int code : held)
        if (const auto* a = find(list, code); a && a->control.empty()) v += a->direction;
    // Two keys for the same way (Left and A) still make one step.
    v.x = std::clamp(v.x, -1.f, 1.f);
    v.y = std::clamp(v.y, -1.f, 1.f);
    return v;
}

KeyBindings::Action control(std::string_view name) {
    return {std::string(name), {}};
}
KeyBindings::Action way(float x, float y) {
    return {{}, {x, y}};
}

}  // namespace

KeyBindings KeyBindings::defaults() {
    KeyBindings k;
    k.bindKey(SDL_SCANCODE_LEFT, way(-1, 0));
    k.bindKey(SDL_SCANCODE_RIGHT, way(1, 0));
    k.bindKey(SDL_SCANCODE_UP, way(0, 1));
    k.bindKey(SDL_SCANCODE_DOWN, way(0, -1));
    k.bindKey(SDL_SCANCODE_A, way(-1, 0));
    k.bindKey(SDL_SCANCODE_D, way(1, 0));
    k.bindKey(SDL_SCANCODE_W, way(0, 1));
    k.bindKey(SDL_SCANCODE_S, way(0, -1));
    k.bindKey(SDL_SCANCODE_SPACE, control(controls::kFire));
    k.bindKey(SDL_SCANCODE_1, control(controls::kAbility1));
    k.bindKey(SDL_SCANCODE_2, control(controls::kAbility2));
    k.bindKey(SDL_SCANCODE_3, control(controls::kAbility3));
    k.bindKey(SDL_SCANCODE_ESCAPE, control(controls::kPause));
    k.bindKey(SDL_SCANCODE_P, control(controls::kPause));
    k.bindKey(SDL_SCANCODE_RETURN, control(controls::kSubmit));
    k.bindKey(SDL_SCANCODE_KP_ENTER, control(controls::kSubmit));

    k.bindButton(SDL_CONTROLLER_BUTTON_A, control(controls::kFire));
    k.bindButton(SDL_CONTROLLER_BUTTON_X, control(controls::kAbility1));
    k.bindButton(SDL_CONTROLLER_BUTTON_Y, control(controls::kAbility2));
    k.bindButton(SDL_CONTROLLER_BUTTON_B, control(controls::kAbility3));
    k.bindButton(SDL_CONTROLLER_BUTTON_START, control(controls::kPause));
    k.bindButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, way(-1, 0));
    k.bindButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, way(1, 0));
    k.bindButton(SDL_CONTROLLER_BUTTON_DPAD_UP, way(0, 1));
    k.bindButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, way(0, -1));
    return k;
}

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

Vec2 KeyBindings::stickFromKeys(const std::vector<int>& held) const {
    return sum(keys_, held);
}

Vec2 KeyBindings::stickFromButtons(const std::vector<int>& held) const {
    return sum(buttons_, held);
}

}  // namespace pb
