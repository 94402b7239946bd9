/*
 * Feeds hand-made SDL key and pad events straight into the input system and checks that presses
 * shorter than a frame are neither lost nor merged. A table pairs each control with one key or pad
 * button that works it, and the first two tests run every row in a fresh world. They compare two
 * counts that behave differently: the presses of the device, which come all at once, and the
 * presses of the control, which are spread over frames. The last test sends such bursts through
 * the gallery scene and follows its page number.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/render/Gallery.h"
#include "platform/render/GalleryController.h"
#include "platform/render/RenderSystem.h"

using namespace pb;
using inputtest::FakeControl;
using inputtest::InputWorld;

namespace {

// The event is zeroed first, so key.repeat stays 0 and a down event counts as a fresh press, not
// an auto-repeat. The key is named by scancode alone; keysym.sym stays 0.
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

// One of keyName and buttonName is set and the other is null; devicePresses relies on that to
// choose the counter.
struct Quick {
    SDL_Event down, up;
    const char* control;
    const char* keyName;     // or...
    const char* buttonName;  // ...this
};

const Quick kQuick[] = {
    {key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_SPACE, false), "Fire", "Space", nullptr},
    {key(SDL_SCANCODE_1, true), key(SDL_SCANCODE_1, false), "Ability1", "1", nullptr},
    {key(SDL_SCANCODE_2, true), key(SDL_SCANCODE_2, false), "Ability2", "2", nullptr},
    {key(SDL_SCANCODE_3, true), key(SDL_SCANCODE_3, false), "Ability3", "3", nullptr},
    {padButton(SDL_CONTROLLER_BUTTON_A, true), padButton(SDL_CONTROLLER_BUTTON_A, false), "Fire",
     nullptr, "a"},
    {padButton(SDL_CONTROLLER_BUTTON_X, true), padButton(SDL_CONTROLLER_BUTTON_X, false),
     "Ability1", nullptr, "x"},
    {padButton(SDL_CONTROLLER_BUTTON_Y, true), padButton(SDL_CONTROLLER_BUTTON_Y, false),
     "Ability2", nullptr, "y"},
    {padButton(SDL_CONTROLLER_BUTTON_B, true), padButton(SDL_CONTROLLER_BUTTON_B, false),
     "Ability3", nullptr, "b"},
};

int devicePresses(const InputSystem& in, const Quick& q) {
    return q.keyName ? in.keyPresses(q.keyName) : in.gamepadButtonPresses(q.buttonName);
}

// Down and up before the frame reads them: the control is pressed in that
// frame and let go in the next, so whoever looks at it sees the press.
TEST(QuickPresses, APressAndReleaseInOneFrameIsAPressOfThatFrame) {
    for (const Quick& q : kQuick) {
        SCOPED_TRACE(q.control);
        InputWorld w;
        auto& control = w.engine.scene().create("C").add<FakeControl>(q.control);
        w.input->handleSdlEvent(q.down);
        w.input->handleSdlEvent(q.up);
        w.frames(1);
        EXPECT_EQ(w.input->presses(q.control), 1);
        EXPECT_EQ(devicePresses(*w.input, q), 1);
        // Still held although the up event has already been handled: the release is put off until
        // the next frame.
        EXPECT_TRUE(w.input->controlHeld(q.control));
        // Compares the whole log, so a release arriving in the same frame would fail here.
        EXPECT_EQ(control.log, std::vector<std::string>{std::string("press ") + q.control});
        w.frames(1);
        EXPECT_EQ(w.input->presses(q.control), 0);
        EXPECT_EQ(devicePresses(*w.input, q), 0);
        EXPECT_FALSE(w.input->controlHeld(q.control));
        EXPECT_EQ(control.log.back(), std::string("release ") + q.control);
    }
}

// Five presses during one slow frame are five presses: the key counts them
// at once, the control takes them one after another, none merged.
TEST(QuickPresses, NQuickPressesAreNPresses) {
    constexpr int kN = 5;
    for (const Quick& q : kQuick) {
        SCOPED_TRACE(q.control);
        InputWorld w;
        auto& control = w.engine.scene().create("C").add<FakeControl>(q.control);
        // No frame runs inside this loop, so all ten events wait for the same read.
        for (int i = 0; i < kN; ++i) {
            w.input->handleSdlEvent(q.down);
            w.input->handleSdlEvent(q.up);
        }
        w.frames(1);
        EXPECT_EQ(devicePresses(*w.input, q), kN);
        // The frame above may already have delivered a press, so the sum starts from its count and
        // not from 0.
        int presses = w.input->presses(q.control);
        // A control needs one frame to be pressed and one to be let go, about 10 frames for five
        // presses; 15 leave room to spare and would also show a press too many.
        for (int f = 0; f < 3 * kN; ++f) {
            w.frames(1);
            EXPECT_EQ(devicePresses(*w.input, q), 0);
            presses += w.input->presses(q.control);
        }
        EXPECT_EQ(presses, kN);
        size_t pressCalls = 0, releaseCalls = 0;
        for (const std::string& l : control.log) {
            // rfind with position 0 matches only at the start of the entry, and the comparison
            // adds 1 or 0.
            pressCalls += l.rfind("press ", 0) == 0;
            releaseCalls += l.rfind("release ", 0) == 0;
        }
        EXPECT_EQ(pressCalls, static_cast<size_t>(kN));
        EXPECT_EQ(releaseCalls, static_cast<size_t>(kN));
    }
}

// The gallery turns one page for every press of Left or Right, also when
// the presses come faster than the pages are built.
TEST(QuickPresses, TheGalleryTurnsAPageForEveryPress) {
    LogCapture quiet;  // the layout pages miss the game's art here
    InputWorld w;
    RenderConfig c;
    c.headless = true;
    c.windowSize = {320, 180};
    c.artDir =
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "render" / "art").string();
    w.engine.addSystem(std::make_unique<RenderSystem>(c));
    registerGalleryScene(w.engine);
    // The requested page is static and outlives the world, so it is set before the scene loads and
    // put back at the end for later tests.
    GalleryController::requestedPage = 0;
    ASSERT_TRUE(w.engine.loadSceneNow("Gallery"));
    const int pages = galleryPageCount(w.engine);
    ASSERT_GT(pages, 10);
    // Looks the controller up anew on each call, so no pointer is held across frames.
    auto page = [&] { return w.engine.scene().find("Gallery")->get<GalleryController>()->page; };

    for (int i = 0; i < 6; ++i) {
        w.input->handleSdlEvent(key(SDL_SCANCODE_LEFT, true));
        w.input->handleSdlEvent(key(SDL_SCANCODE_LEFT, false));
    }
    // Two frames for six presses: turning a single page per frame would fall short. From page 0
    // the count wraps, so with 12 pages the result is page 6.
    w.frames(2);
    EXPECT_EQ(page(), pages - 6);
    for (int i = 0; i < 10; ++i) {
        w.input->handleSdlEvent(key(SDL_SCANCODE_RIGHT, true));
        w.input->handleSdlEvent(key(SDL_SCANCODE_RIGHT, false));
    }
    // Ten presses of Right and this one make eleven pages forward: -6 + 11 = 5, whatever the page
    // count. No up event follows, so the key stays down for the check below.
    w.input->handleSdlEvent(key(SDL_SCANCODE_PAGEDOWN, true));
    w.frames(2);
    EXPECT_EQ(page(), 5);
    w.frames(3);
    EXPECT_EQ(page(), 5) << "a key held down turns one page";
    GalleryController::requestedPage = 0;
}

}  // namespace
