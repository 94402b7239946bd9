#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Loop.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Pointer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiImage.h"

namespace uitest {

// Writes down the pointer hooks its object gets, with the object's name.
class HookLog : public pb::Component {
  public:
    explicit HookLog(std::vector<std::string>& log) : log_(log) {}
    void onPointerDown(const pb::Pointer&) override { log_.push_back("down " + object().name); }
    void onPointerUp(const pb::Pointer& p) override {
        log_.push_back((p.canceled ? "lift " : "up ") + object().name);
    }
    void onTouchReleasedAsButton() override { log_.push_back("click " + object().name); }

  private:
    std::vector<std::string>& log_;
};

// Space presses "Fire", the arrows steer, and scripts say `fire` for it.
inline pb::ControlScheme testControls() {
    using A = pb::KeyBindings::Action;
    pb::ControlScheme c;
    c.bindings.bindKey("Space", A::press("Fire"));
    c.bindings.bindKey("Left", A::steer(-1, 0));
    c.bindings.bindKey("Right", A::steer(1, 0));
    c.bindings.bindKey("Up", A::steer(0, 1));
    c.bindings.bindKey("Down", A::steer(0, -1));
    c.scriptWords.push_back({"fire", "Fire"});
    return c;
}

// An engine with input (no device) and the UI, a screen of the given size,
// and one scene built by `build`.
struct UiWorld {
    explicit UiWorld(std::function<void(pb::Scene&)> build, pb::Vec2 screen = {1920, 1080},
                     bool physics = false) {
        if (physics) engine.addSystem(std::make_unique<pb::PhysicsWorld>());
        pb::InputSystem::Options o;
        o.readDevice = false;
        o.controls = testControls();
        input = &engine.addSystem(std::make_unique<pb::InputSystem>(o));
        input->setScreenSize(screen);
        ui = &engine.addSystem(std::make_unique<pb::UISystem>());
        engine.scenes().add("T", std::move(build));
        engine.loadSceneNow("T");
        ui->layoutNow();
    }
    void frames(int n) { pb::Loop::runFixed(engine, static_cast<uint64_t>(n)); }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    pb::SceneObject& find(const std::string& name) { return *engine.scene().find(name); }
    pb::RectTransform& rect(const std::string& name) {
        return *find(name).get<pb::RectTransform>();
    }
    pb::Vec2 centre(const std::string& name) { return rect(name).screenCenter(); }

    // One frame with a touch pressed, or lifted.
    void press(pb::Vec2 at, int id = 1) {
        input->touchDown(id, at);
        frames(1);
    }
    void release(pb::Vec2 at, int id = 1) {
        input->touchUp(id, at);
        frames(1);
    }

    pb::Engine engine;
    pb::InputSystem* input;
    pb::UISystem* ui;
};

}  // namespace uitest
