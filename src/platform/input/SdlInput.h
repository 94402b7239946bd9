#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/KeyBindings.h"

union SDL_Event;
struct _SDL_GameController;

namespace pb {

// Turns SDL's events into the game's raw input events: fingers and the left
// mouse button as touches (each delivered once), bound keys and gamepad
// buttons as the control presses or stick pushes the bindings say, the left
// stick as the virtual joystick, focus loss and going to the background as FocusLost.
class SdlInput {
  public:
    explicit SdlInput(KeyBindings bindings = {});
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Tells SDL not to turn touches into mouse events nor the mouse into touch
    // events, so neither arrives twice. Safe to call before or after SDL_Init.
    static void setHints();

    // Screen size in pixels used for events that carry no window of their own
    // (tests push such events).
    void setFallbackScreen(Vec2 pixels) { fallbackScreen_ = pixels; }

    void translate(const SDL_Event& e, std::vector<InputEvent>& out);

    bool quitRequested() const { return quit_; }
    // Set by the event that sends the app to the background; cleared by reading.
    bool takeBackgrounded() {
        bool b = backgrounded_;
        backgrounded_ = false;
        return b;
    }

    bool keyHeld(int scancode) const;
    bool gamepadButtonHeld(int button) const;
    bool gamepadConnected() const { return !pads_.empty(); }
    Vec2 gamepadStick() const { return padStick_; }
    // Forgets every held key and button (focus loss: their releases may never come).
    void releaseAll();

    // Every key and gamepad button that went down since the last call, by
    // scancode or button, with how often: quick presses are not merged.
    struct PressCounts {
        std::map<int, int> keys, buttons;
    };
    PressCounts takePresses() { return std::exchange(presses_, {}); }

    KeyBindings& bindings() { return bindings_; }

  private:
    Vec2 toPixels(uint32_t windowId, float x, float y, bool normalised) const;
    int fingerPointer(int64_t fingerId, bool create);
    void stickChanged(std::vector<InputEvent>& out);

    KeyBindings bindings_;
    Vec2 fallbackScreen_{1920, 1080};
    std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id
    std::vector<int> keys_;           // held bound scancodes
    std::vector<int> padButtons_;     // held bound gamepad buttons
    std::map<int32_t, _SDL_GameController*> pads_;
    Vec2 padAxes_;
    Vec2 keyStick_, padStick_;
    PressCounts presses_;
    bool mouseDown_ = false;
    bool quit_ = false;
    bool backgrounded_ = false;
};

}  // namespace pb
