/*
 * Sends SDL events, direct calls and scripts into an InputSystem and checks what reaches the
 * controls, the pointer router and the hooks of scene objects. Input given between frames takes
 * effect when InputWorld::frames steps the engine, so the tests alternate between giving input and
 * stepping. Fake controls and a fake router write their calls into logs, and the expected logs fix
 * both the calls and their order. Several controls can share one journal, which shows the order
 * between them. The world's screen is 1000 by 500, which the positions depend on.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "InputTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/input/NamedControl.h"
#include "platform/input/PointerHooks.h"

using namespace pb;
using inputtest::FakeControl;
using inputtest::InputWorld;
using Phase = Pointer::Phase;

namespace {

// The event is zeroed first, so the fields a test leaves out have a known value. Only the type and
// scancode are set here, and that is enough for a binding to match.
SDL_Event key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

// The value is SDL's raw signed 16-bit reading, where a negative y means the stick is pushed up.
SDL_Event padAxis(SDL_GameControllerAxis a, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = value;
    return e;
}

// The object is called `FireObject` when the control is `Fire`, so a press that lands was matched
// by control name and not by object name.
FakeControl& addControl(InputWorld& w, const std::string& name,
                        std::vector<std::string>* journal = nullptr) {
    return w.engine.scene().create(name + "Object").add<FakeControl>(name, journal);
}

TEST(InputSystem, TouchGoesThroughItsPhasesOneFrameEach) {
    InputWorld w;
    w.input->touchDown(4, {100, 200});
    w.frames(1);
    ASSERT_EQ(w.input->touchCount(), 1u);
    EXPECT_EQ(w.input->touch(4)->phase, Phase::Began);
    // With no new event the touch turns from Began to Stationary by itself, one frame later.
    w.frames(1);
    EXPECT_EQ(w.input->touch(4)->phase, Phase::Stationary);
    w.input->touchMove(4, {130, 160});
    w.frames(1);
    const Pointer* p = w.input->touch(4);
    EXPECT_EQ(p->phase, Phase::Moved);
    // The delta is the way since the last position, 130 - 100 and 160 - 200, while pressPosition
    // keeps the point where the finger came down.
    EXPECT_EQ(p->delta, Vec2(30, -40));
    EXPECT_EQ(p->pressPosition, Vec2(100, 200));
    w.input->touchUp(4, {130, 160});
    w.frames(1);
    EXPECT_EQ(w.input->touch(4)->phase, Phase::Ended);
    // An ended touch can be read for one frame and is dropped in the next.
    w.frames(1);
    EXPECT_EQ(w.input->touchCount(), 0u);
    // The router hears of the touch once a frame, with nothing for the frame that drops it.
    EXPECT_EQ(w.router->log,
              (std::vector<std::string>{"began 4", "stationary 4", "moved 4", "ended 4"}));
}

TEST(InputSystem, ATapFasterThanAFrameStillBeginsAndEndsInTwoFrames) {
    InputWorld w;
    w.input->touchDown(1, {10, 10});
    w.input->touchMove(1, {12, 10});
    // Both ends of touch 1 arrive before a frame has run. The release waits for the next frame so
    // that Began can be seen, while the move is merged into the first frame and gives (12, 10).
    w.input->touchUp(1, {12, 10});
    w.input->touchDown(2, {50, 50});  // another finger is not held back
    w.frames(1);
    EXPECT_EQ(w.input->touch(1)->phase, Phase::Began);
    EXPECT_EQ(w.input->touch(1)->position, Vec2(12, 10));
    EXPECT_EQ(w.input->touch(2)->phase, Phase::Began);
    w.frames(1);
    EXPECT_EQ(w.input->touch(1)->phase, Phase::Ended);
    EXPECT_EQ(w.input->touch(2)->phase, Phase::Stationary);
}

TEST(InputSystem, ATouchTheRouterRefusesGetsNoMoreCalls) {
    InputWorld w;
    // The fake router now returns false from pointerBegan, which refuses the touch.
    w.router->take = false;
    w.input->tap({5, 5});
    // Three frames are enough for the tap to begin and end, so a missing `ended 1` means it was
    // held back and not just late.
    w.frames(3);
    EXPECT_EQ(w.router->log, std::vector<std::string>{"began 1"});
}

// SDL may turn a finger into mouse events and the mouse into finger events;
// the hints stop that, and the events marked as made from the other device
// are dropped anyway, so one finger or one mouse press is one touch.
TEST(InputSystem, MouseAndTouchAreNotDeliveredTwice) {
    struct Case {
        const char* name;
        bool realIsFinger;
    };
    // In each case one event is real and the other carries SDL's mark for an event made from the
    // other device.
    for (Case c : {Case{"finger", true}, Case{"mouse", false}}) {
        SCOPED_TRACE(c.name);
        InputWorld w;
        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        finger.tfinger.touchId = c.realIsFinger ? 7 : SDL_MOUSE_TOUCHID;
        finger.tfinger.fingerId = 11;
        // SDL gives finger positions as fractions of the window: 0.5 * 1000 and 0.25 * 500 are the
        // same (500, 125) as the mouse event below.
        finger.tfinger.x = 0.5f;
        finger.tfinger.y = 0.25f;
        SDL_Event mouse{};
        mouse.type = SDL_MOUSEBUTTONDOWN;
        mouse.button.which = c.realIsFinger ? SDL_TOUCH_MOUSEID : 0;
        mouse.button.button = SDL_BUTTON_LEFT;
        mouse.button.x = 500;
        mouse.button.y = 125;
        w.input->handleSdlEvent(finger);
        w.input->handleSdlEvent(mouse);
        w.frames(1);
        ASSERT_EQ(w.input->touchCount(), 1u);
        const Pointer& p = w.input->touches()[0];
        // SDL's finger number 11 is not passed on; the first finger gets id 1, and the mouse has
        // an id of its own.
        EXPECT_EQ(p.id, c.realIsFinger ? 1 : Pointer::kMouseId);
        EXPECT_EQ(p.position, Vec2(500, 125));
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    }
}

TEST(InputSystem, BoundKeysAndGamepadButtonsPressTheirControls) {
    struct Case {
        SDL_Event down, up;
        const char* control;
    };
    const Case cases[] = {
        {key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_SPACE, false), "Fire"},
        {key(SDL_SCANCODE_1, true), key(SDL_SCANCODE_1, false), "Ability1"},
        {key(SDL_SCANCODE_2, true), key(SDL_SCANCODE_2, false), "Ability2"},
        {key(SDL_SCANCODE_3, true), key(SDL_SCANCODE_3, false), "Ability3"},
        {key(SDL_SCANCODE_ESCAPE, true), key(SDL_SCANCODE_ESCAPE, false), "Pause"},
        {key(SDL_SCANCODE_P, true), key(SDL_SCANCODE_P, false), "Pause"},
        {padButton(SDL_CONTROLLER_BUTTON_A, true), padButton(SDL_CONTROLLER_BUTTON_A, false),
         "Fire"},
        {padButton(SDL_CONTROLLER_BUTTON_X, true), padButton(SDL_CONTROLLER_BUTTON_X, false),
         "Ability1"},
        {padButton(SDL_CONTROLLER_BUTTON_Y, true), padButton(SDL_CONTROLLER_BUTTON_Y, false),
         "Ability2"},
        {padButton(SDL_CONTROLLER_BUTTON_B, true), padButton(SDL_CONTROLLER_BUTTON_B, false),
         "Ability3"},
        {padButton(SDL_CONTROLLER_BUTTON_START, true),
         padButton(SDL_CONTROLLER_BUTTON_START, false), "Pause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        InputWorld w;
        std::vector<std::string> journal;
        // All five controls exist in every case and share the journal, so a key that also pressed
        // a wrong control would add lines to it.
        for (const char* n : {"Fire", "Ability1", "Ability2", "Ability3", "Pause"})
            addControl(w, n, &journal);
        w.input->handleSdlEvent(c.down);
        w.frames(1);
        EXPECT_TRUE(w.input->controlHeld(c.control));
        w.input->handleSdlEvent(c.up);
        w.frames(1);
        EXPECT_FALSE(w.input->controlHeld(c.control));
        EXPECT_EQ(journal, (std::vector<std::string>{std::string("press ") + c.control,
                                                     std::string("release ") + c.control}));
    }
}

// The platform has no controls of its own: keys, buttons, the joystick's
// name, the control losing focus presses and the script words are the game's.
TEST(InputSystem, PressesOnlyWhatTheGameGivesIt) {
    {
        // An empty scheme: no bindings, no names for the pause and stick controls, no script
        // words. Controls with the usual names exist, so a built-in default would find something
        // to press.
        InputWorld w(ControlScheme{});
        std::vector<std::string> journal;
        for (const char* n : {"Fire", "Pause", "Joystick"})
            addControl(w, n, &journal);
        w.input->handleSdlEvent(key(SDL_SCANCODE_SPACE, true));
        w.input->handleSdlEvent(key(SDL_SCANCODE_LEFT, true));
        w.input->handleSdlEvent(padButton(SDL_CONTROLLER_BUTTON_START, true));
        w.frames(1);
        w.input->focusLost();
        // A press caused by lost focus takes two frames, one to press and one to release.
        w.frames(2);
        // The message is built only when the check fails, so front() is not called on an empty
        // journal.
        EXPECT_TRUE(journal.empty()) << journal.front();
        std::string error;
        EXPECT_FALSE(InputScript::parse("0 fire 1", &error));
    }
    using A = KeyBindings::Action;
    ControlScheme game;
    EXPECT_TRUE(game.bindings.bindKey("K", A::press("Jump")));
    EXPECT_TRUE(game.bindings.bindKey("J", A::steer(-1, 0)));
    EXPECT_TRUE(game.bindings.bindButton("back", A::press("Menu")));
    // A key or button name that is not known makes the call return false and binds nothing.
    EXPECT_FALSE(game.bindings.bindKey("NoSuchKey", A::press("Jump")));
    EXPECT_FALSE(game.bindings.bindButton("z", A::press("Jump")));
    game.pauseControl = "Menu";
    game.stickControl = "Wheel";
    game.scriptWords.push_back({"jump", "Jump"});
    InputWorld w(game);
    std::vector<std::string> journal;
    for (const char* n : {"Jump", "Menu", "Wheel"})
        addControl(w, n, &journal);
    // Both keys go down in one frame: the button control is pressed first, then the stick control,
    // which gets its axis after its press. On the way back the axis returns to 0 before the
    // release.
    w.input->handleSdlEvent(key(SDL_SCANCODE_K, true));
    w.input->handleSdlEvent(key(SDL_SCANCODE_J, true));
    w.frames(1);
    w.input->handleSdlEvent(key(SDL_SCANCODE_K, false));
    w.input->handleSdlEvent(key(SDL_SCANCODE_J, false));
    w.input->handleSdlEvent(padButton(SDL_CONTROLLER_BUTTON_BACK, true));
    w.frames(1);
    w.input->handleSdlEvent(padButton(SDL_CONTROLLER_BUTTON_BACK, false));
    w.frames(1);
    // The menu control is pressed a second time, now through pauseControl, which is why its press
    // and release appear twice in the journal.
    w.input->focusLost();
    w.frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "press Jump", "press Wheel", "axis Wheel -1.000000 0.000000",
                           "release Jump", "axis Wheel 0.000000 0.000000", "release Wheel",
                           "press Menu", "release Menu", "press Menu", "release Menu"}));
    std::string error;
    // `0 jump 1` expands to a press at 0 and a release at 1, and the word jump becomes the control
    // name Jump.
    auto s = InputScript::parse("0 jump 1", &error, w.input->controls().scriptWords);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->entries().front().event.control, "Jump");
}

TEST(InputSystem, AControlHeldByTwoSourcesIsLetGoWhenBothAre) {
    InputWorld w;
    FakeControl& fire = addControl(w, "Fire");
    w.input->handleSdlEvent(key(SDL_SCANCODE_SPACE, true));
    w.input->handleSdlEvent(padButton(SDL_CONTROLLER_BUTTON_A, true));
    w.frames(1);
    // The gamepad button still holds the control, so letting go of the key changes nothing yet.
    w.input->handleSdlEvent(key(SDL_SCANCODE_SPACE, false));
    w.frames(1);
    EXPECT_TRUE(w.input->controlHeld("Fire"));
    w.input->handleSdlEvent(padButton(SDL_CONTROLLER_BUTTON_A, false));
    w.frames(1);
    // The second source adds no second press, and the release comes with the last source to let
    // go.
    EXPECT_EQ(fire.log, (std::vector<std::string>{"press Fire", "release Fire"}));
}

TEST(InputSystem, ArrowsWasdAndTheLeftStickSteerTheJoystickControl) {
    InputWorld w;
    FakeControl& stick = addControl(w, "Joystick");
    w.input->handleSdlEvent(key(SDL_SCANCODE_RIGHT, true));
    w.frames(1);
    EXPECT_EQ(stick.log.front(), "press Joystick");
    EXPECT_EQ(stick.axis, Vec2(1, 0));
    w.input->handleSdlEvent(key(SDL_SCANCODE_W, true));
    w.input->handleSdlEvent(key(SDL_SCANCODE_D, true));  // the same way twice is still 1
    w.frames(1);
    // The axes are limited one by one: two keys to the right still give 1, and the diagonal stays
    // (1, 1) without being shortened to length 1.
    EXPECT_EQ(stick.axis, Vec2(1, 1));
    for (SDL_Scancode k : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_W, SDL_SCANCODE_D})
        w.input->handleSdlEvent(key(k, false));
    w.frames(1);
    EXPECT_EQ(stick.axis, Vec2(0, 0));
    EXPECT_EQ(stick.log.back(), "release Joystick");

    // The stick rests slightly off centre: inside the dead zone it reads 0.
    w.input->handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000));
    // 3000 of 32767 is about 0.09, small enough to count as rest.
    w.frames(1);
    EXPECT_EQ(w.input->stick(), Vec2(0, 0));
    // The negative end goes one step further than the positive one, and it must still read -1 and
    // not slightly less.
    w.input->handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    w.input->handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
    w.frames(1);
    EXPECT_FLOAT_EQ(stick.axis.x, -1.f);
    w.input->handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed up
    w.input->handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    // The y sign is turned over on the way: SDL's -32767 for up becomes +1 for the control.
    w.frames(1);
    EXPECT_FLOAT_EQ(stick.axis.y, 1.f);
}

TEST(InputSystem, LosingFocusLetsGoOfEverythingAndPressesPause) {
    InputWorld w;
    std::vector<std::string> journal;
    addControl(w, "Fire", &journal);
    addControl(w, "Pause", &journal);
    w.input->touchDown(2, {10, 10});
    w.input->press("Fire");
    // This frame makes the touch and the press real, so that there is something to let go of when
    // focus is lost.
    w.frames(1);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    w.input->handleSdlEvent(lost);
    w.frames(1);
    // The router is told that the touch was canceled, not ended, so it can tell this from a finger
    // being lifted.
    EXPECT_EQ(w.router->log.back(), "canceled 2");
    // What is held is released before the pause control is pressed.
    EXPECT_EQ(journal, (std::vector<std::string>{"press Fire", "release Fire", "press Pause"}));
    w.frames(1);
    EXPECT_EQ(journal.back(), "release Pause");
    EXPECT_FALSE(w.input->controlHeld("Fire"));
}

// A name that no control carries presses the active object of that name
// through its pointer hooks, so world buttons can be clicked by name too.
TEST(InputSystem, ClickByObjectNameUsesThePointerHooks) {
    // Writes down the pointer hooks in the order they are called. The log is only pointed to, so
    // it has to outlive the calls.
    struct Hooks : Component {
        std::vector<std::string>* log;
        explicit Hooks(std::vector<std::string>* l) : log(l) {}
        void onPointerDown(const Pointer&) override { log->push_back("down"); }
        void onPointerUp(const Pointer&) override { log->push_back("up"); }
        void onTouchReleasedAsButton() override { log->push_back("click"); }
    };
    InputWorld w;
    std::vector<std::string> log;
    w.engine.scene().create("Play").add<Hooks>(&log);
    w.input->click("Play");
    w.frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    // The click is spread over two frames, and the button hook comes after the pointer has gone
    // up.
    w.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));

    // Capturing starts before the click so that the message is caught whether the click or a later
    // frame writes it.
    LogCapture capture;
    w.input->click("Nobody");
    w.frames(2);
    EXPECT_TRUE(capture.contains("Input: nothing to press named Nobody"));
}

// A world button given a control name answers the bound key as a touch.
TEST(InputSystem, ANamedControlMakesAnyObjectPressable) {
    struct Hooks : Component {
        std::vector<std::string>* log;
        explicit Hooks(std::vector<std::string>* l) : log(l) {}
        void onPointerDown(const Pointer&) override { log->push_back("down"); }
        void onPointerUp(const Pointer&) override { log->push_back("up"); }
        void onTouchReleasedAsButton() override { log->push_back("click"); }
    };
    InputWorld w;
    std::vector<std::string> log;
    SceneObject& settings = w.engine.scene().create("SettingsButton");
    settings.add<Hooks>(&log);
    // The control name differs from the object's name, so Escape, bound to Pause, can reach this
    // object only through the component.
    settings.add<NamedControl>("Pause");
    w.input->handleSdlEvent(key(SDL_SCANCODE_ESCAPE, true));
    w.frames(1);
    w.input->handleSdlEvent(key(SDL_SCANCODE_ESCAPE, false));
    w.frames(1);
    // The hooks run as for a click with the pointer, though only a key was used.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST(InputSystem, ScriptEventsLandOnTheFrameOfTheirTime) {
    InputWorld w;
    FakeControl& fire = addControl(w, "Fire");
    w.frames(6);  // a script starts when it is given, not at the engine's start
    std::string error;
    auto s = InputScript::parse("0.5 fire down\n0.75 fire up\n", &error,
                                inputtest::testControls().scriptWords);
    ASSERT_TRUE(s) << error;
    w.input->playScript(*s);
    // 29 frames reach about 0.483 s, just short of the first event.
    w.frames(29);
    EXPECT_TRUE(fire.log.empty());
    w.frames(1);  // 30 frames of 1/60 s: 0.5 s
    EXPECT_EQ(fire.log, std::vector<std::string>{"press Fire"});
    // 15 more frames make 45 since the script was given, which is 0.75 s.
    w.frames(15);
    EXPECT_EQ(fire.log.back(), "release Fire");
    EXPECT_TRUE(w.input->scriptDone());
}

// Whatever is recorded replays to the same calls, frame for frame.
TEST(InputSystem, ARecordingReplaysTheSameSession) {
    std::string path = testing::TempDir() + "parabus-input-record.txt";
    // Runs one session in a new world and returns all it saw as one list. Recording and replay
    // differ only in where the input comes from.
    auto session = [&](bool recordIt, const std::string& play) {
        std::vector<std::string> journal;
        InputWorld w;
        addControl(w, "Fire", &journal);
        addControl(w, "Joystick", &journal);
        if (recordIt) {
            // Recording starts before any frame has run, as the replay does below, so both count
            // time from the same point.
            EXPECT_TRUE(w.input->startRecording(path));
            w.frames(3);
            w.input->touchDown(1, {100, 50});
            w.frames(2);
            w.input->touchMove(1, {250, 125});
            w.input->press("Fire");
            w.frames(1);
            w.input->setStick({0.5f, -1});
            w.input->touchUp(1, {250, 125});
            w.frames(4);
            w.input->release("Fire");
            w.input->setStick({});
            w.frames(3);
            w.input->stopRecording();
        } else {
            EXPECT_TRUE(w.input->playScriptFile(play));
            // As many frames as the live branch runs: 3 + 2 + 1 + 4 + 3 = 13. With fewer, the last
            // calls would be missing from the replay.
            w.frames(13);
        }
        // The router's calls and the pointer positions are added after the controls' calls, so the
        // one comparison below covers all three.
        for (auto& l : w.router->log)
            journal.push_back("router " + l);
        for (auto& p : w.router->seen)
            journal.push_back(std::to_string(p.position.x) + "," + std::to_string(p.position.y));
        return journal;
    };
    // The live session has to come first, because it writes the file that the replay reads.
    auto live = session(true, "");
    auto replay = session(false, path);
    EXPECT_EQ(live, replay);
    // Two sessions in which nothing happened would be equal as well, so the list must also have
    // some length.
    EXPECT_GT(live.size(), 8u);
    std::filesystem::remove(path);
}

}  // namespace
