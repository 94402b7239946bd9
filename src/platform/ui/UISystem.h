#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/PointerRouter.h"

namespace pb {

class Atlas;
class Button;
class Canvas;
class Collider;
class FontLibrary;
class Renderer;
class ScrollView;
struct Pointer;

// The UI: every enabled canvas, laid out once a frame (only what changed),
// drawn over the world, and the first to see each touch. A touch that begins
// on a UI graphic belongs to the UI (the world behind it gets nothing); one
// that begins elsewhere goes to the world button under it, if any: the 2D
// collider at that point through the camera gets the pointer hooks, and
// onTouchReleasedAsButton when the touch also ends over it.
//
//   engine.addSystem(std::make_unique<pb::InputSystem>(...));
//   engine.addSystem(std::make_unique<pb::UISystem>());
class UISystem : public EngineSystem, public PointerRouter {
  public:
    UISystem();
    ~UISystem() override;

    static UISystem* current();

    void animate(Engine& engine, float dt) override;
    void draw(Engine& engine) override;
    void sceneLoaded(Engine& engine) override;

    bool pointerBegan(const Pointer& p) override;
    void wheel(Vec2 screen, Vec2 amount) override;
    void pointerHeld(const Pointer& p) override;
    void pointerEnded(const Pointer& p) override;

    // ---- layout ----
    // The screen in pixels: the input system's, or this one when there is none.
    Vec2 screenSize() const;
    void setScreenSize(Vec2 pixels) { screen_ = pixels; }
    // Lays out now whatever changed (the frame does it after onFrame).
    void layoutNow();
    // How many times an element was laid out in the layout passes so far.
    uint64_t elementsLaidOut() const { return laidOut_; }

    // ---- hit testing ----
    // The topmost element under a screen point that takes touches, or nullptr.
    SceneObject* hitTest(Vec2 screen);
    // The element a touch at that point would press (a button, a joystick, a
    // scroll view's viewport...), or nullptr: what focus navigation checks to
    // tell a button that can be pressed now from one that is hidden or covered.
    SceneObject* receiverAt(Vec2 screen);
    // Screen pixels to world units; unset, the main camera's view is used.
    std::function<std::optional<Vec2>(Vec2 screen)> screenToWorld;
    // The object of the topmost 2D collider under a screen point, or nullptr.
    SceneObject* worldButtonAt(Vec2 screen);

    // ---- drawing ----
    // Where draw() draws; unset, the render system's renderer in the frames
    // it draws.
    void setTarget(Renderer* renderer, const Atlas* atlas);
    // Draws every canvas now.
    void drawTo(Renderer& renderer, const Atlas* atlas);
    FontLibrary& fonts();
    // Before destroying a renderer the UI has drawn with, while the UI lives on.
    void forgetRenderer();

    // ---- kept up to date by the elements ----
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void addScrollView(ScrollView& s);
    void removeScrollView(ScrollView& s);

    // Canvas-unit distance a touch moves before it drags a scroll view.
    float dragThreshold = 12;

  private:
    struct Press {
        int pointer = 0;
        ObjectRef receiver;      // gets the pointer hooks
        Ref<Component> dragger;  // a Joystick or Slider taking the drags itself
        Ref<ScrollView> scroll;  // or a scroll view around it
        float threshold = 0;     // screen pixels
        bool dragging = false;
        bool clickable = true;
        bool upSent = false;
        // world buttons
        ObjectRef world;
        Ref<Collider> collider;
    };

    std::vector<Canvas*> sortedCanvases();
    SceneObject* hitInTree(SceneObject& o, Vec2 screen);
    SceneObject* receiverOf(SceneObject* hit) const;
    Collider* colliderAt(Vec2 screen);
    Press* find(int pointer);
    void drawTree(SceneObject& o, struct UiPainter& painter);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<ScrollView>> scrollViews_;
    std::vector<Press> presses_;
    uint64_t registrations_ = 0;
    uint64_t laidOut_ = 0;
    Vec2 screen_{1920, 1080};
    std::unique_ptr<FontLibrary> fonts_;
    Renderer* target_ = nullptr;
    const Atlas* atlas_ = nullptr;
};

}  // namespace pb
