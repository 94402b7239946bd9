#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/ControlScheme.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"
#include "platform/input/Pointer.h"
#include "platform/input/Presses.h"
#include "platform/input/SdlInput.h"

union SDL_Event;

namespace pb {

class Component;
class ControlTarget;

// Reads the player's input once a frame, first thing: SDL's events when a
// window is open, a replayed script, and events injected by tests. Touches get
// their phases and go to the pointer router (the UI system: UI elements, then
// world buttons). Keys, the gamepad and scripts press the same on-screen
// controls by name and steer the on-screen joystick, so the game reads one
// kind of input. Losing focus presses the scheme's pause control.
class InputSystem : public EngineSystem, public Presses {
  public:
    struct Options {
        std::string playScript;    // --input FILE
        std::string recordScript;  // --record FILE
        // Read SDL's events when SDL's video is up (false: only scripts and tests).
        bool readDevice = true;
        // The game's keys, gamepad buttons and control names.
        ControlScheme controls;
    };

    InputSystem();
    explicit InputSystem(Options options);
    ~InputSystem() override;

    // The input system of the live engine, or nullptr.
    static InputSystem* current();

    void input(Engine& engine) override;
    void suspend(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

    // ---- screen ----
    // Pixels of the drawing surface (the renderer's output): what touch
    // positions and the UI use.
    Vec2 screenSize() const;
    // Fixes the size (headless runs, tests); (0, 0) follows the window again.
    void setScreenSize(Vec2 pixels);

    // ---- the state of this frame ----
    // Every touch down this frame, and those that ended this frame (phase Ended).
    const std::vector<Pointer>& touches() const { return touches_; }
    size_t touchCount() const { return touches_.size(); }
    const Pointer* touch(int id) const;
    // A named control is held (by a key, the gamepad, a script or a test).
    bool controlHeld(std::string_view name) const;
    // How often the control went down this frame. A press and its release in
    // one frame still count: the release waits for the next frame, so quick
    // presses show as one press every other frame, none lost.
    int presses(std::string_view control) const override;
    // Key and gamepad presses that arrived for this frame, every one of them
    // (a slow frame may hold several presses of one key).
    int keyPresses(std::string_view keyName) const override;
    int gamepadButtonPresses(std::string_view buttonName) const override;
    // The virtual joystick sent to the on-screen one, each axis in [-1, 1].
    Vec2 stick() const { return stick_; }
    // Keys by SDL's names ("Space", "Left", "W"); bound keys only.
    bool keyHeld(std::string_view keyName) const;
    // Gamepad buttons by SDL's names ("a", "start").
    bool gamepadButtonHeld(std::string_view buttonName) const;
    bool gamepadConnected() const;
    KeyBindings& bindings();
    const ControlScheme& controls() const { return options_.controls; }

    // ---- injection (tests, tools); applied at the next frame's input ----
    void inject(InputEvent event);
    // After `delay` real seconds from now.
    void injectAfter(double delay, InputEvent event);
    void touchDown(int id, Vec2 pixels);
    void touchMove(int id, Vec2 pixels);
    void touchUp(int id, Vec2 pixels);
    // Down next frame, up `hold` seconds later (at the soonest the frame after).
    void tap(Vec2 pixels, double hold = 0, int id = InputScript::kTapPointerId);
    void press(std::string control);
    void release(std::string control);
    void click(std::string control);
    void setStick(Vec2 value);
    void focusLost();
    // An SDL event, as if it had come from the window (tests push synthetic ones).
    void handleSdlEvent(const SDL_Event& event);

    // ---- scripts ----
    // Starts the script now (its time 0 is the next frame); several may run.
    void playScript(const InputScript& script);
    // Read with the scheme's script words.
    bool playScriptFile(const std::string& path);
    bool startRecording(const std::string& path);
    void stopRecording();
    bool recording() const { return record_ != nullptr; }
    // Nothing left to replay.
    bool scriptDone() const { return timeline_.empty(); }

  private:
    struct Scheduled {
        double due;
        uint64_t order;
        InputEvent event;
    };
    struct Holder {
        InputEvent::Source source;
        int detail;
        bool operator<(const Holder& o) const {
            return std::pair(source, detail) < std::pair(o.source, o.detail);
        }
    };
    struct HeldControl {
        std::set<Holder> holders;
        Ref<Component> target;  // a ControlTarget, or...
        ObjectRef object;       // ...an object pressed through its hooks
    };
    struct PointerState {
        Pointer pointer;
        Vec2 previous;
        bool owned = false;  // the router took it
        bool recordedMove = false;
        Vec2 recordedPosition;
    };

    double now() const;
    void readDevice(Engine& engine);
    void takeDue();
    void processPending(Engine& engine);
    bool isTransition(const InputEvent& e) const;
    std::string deferKey(const InputEvent& e) const;
    void apply(Engine& engine, const InputEvent& e, std::vector<InputEvent>& expansion);
    void pressControl(Engine& engine, const InputEvent& e);
    void releaseControl(const InputEvent& e);
    void setStickSource(Engine& engine, InputEvent::Source source, Vec2 value);
    Vec2 effectiveStick() const;
    void driveStick(Engine& engine);
    void routePointers(Engine& engine);
    void record(const InputEvent& e);
    void recordFrameEnd();
    Vec2 toPixels(const InputEvent& e) const;
    Vec2 toFraction(Vec2 pixels) const;

    Options options_;
    std::unique_ptr<SdlInput> sdl_;
    bool gamepadInit_ = false;
    Vec2 screenOverride_;
    std::vector<InputEvent> pending_;
    std::vector<Scheduled> timeline_;
    uint64_t scheduleOrder_ = 0;
    std::vector<PointerState> pointers_;
    std::vector<Pointer> touches_;
    std::map<std::string, HeldControl, std::less<>> held_;
    std::map<std::string, int, std::less<>> controlPresses_;  // this frame
    SdlInput::PressCounts devicePresses_;                     // this frame
    Vec2 stickSources_[3];                                    // script, keyboard, gamepad
    Vec2 stick_;
    Ref<Component> stickTarget_;
    std::unique_ptr<std::ofstream> record_;
    double recordStart_ = 0;
    Vec2 recordedStick_;
    double frameTime_ = 0;
};

}  // namespace pb
