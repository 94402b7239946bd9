#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Loop.h"
#include "platform/input/ControlTarget.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Pointer.h"
#include "platform/input/PointerRouter.h"

namespace inputtest {

// A named control that writes down what it is told.
class FakeControl : public pb::Component, public pb::ControlTarget {
  public:
    explicit FakeControl(std::string name, std::vector<std::string>* journal = nullptr)
        : name_(std::move(name)), journal_(journal) {}
    std::string_view controlName() const override { return name_; }
    bool controlUsable() const override { return isActiveAndEnabled(); }
    void controlPressed() override { note("press " + name_); }
    void controlReleased() override { note("release " + name_); }
    void controlAxis(pb::Vec2 v) override {
        axis = v;
        note("axis " + name_ + " " + std::to_string(v.x) + " " + std::to_string(v.y));
    }
    pb::Vec2 axis;
    std::vector<std::string> log;

  private:
    void note(std::string s) {
        if (journal_) journal_->push_back(s);
        log.push_back(std::move(s));
    }
    std::string name_;
    std::vector<std::string>* journal_;
};

// Takes every touch (or none) and writes down what reaches it.
class FakeRouter : public pb::EngineSystem, public pb::PointerRouter {
  public:
    bool take = true;
    std::vector<std::string> log;
    std::vector<pb::Pointer> seen;
    bool pointerBegan(const pb::Pointer& p) override {
        note("began", p);
        return take;
    }
    void pointerHeld(const pb::Pointer& p) override {
        note(p.phase == pb::Pointer::Phase::Moved ? "moved" : "stationary", p);
    }
    void pointerEnded(const pb::Pointer& p) override { note(p.canceled ? "canceled" : "ended", p); }

  private:
    void note(const char* what, const pb::Pointer& p) {
        log.push_back(std::string(what) + " " + std::to_string(p.id));
        seen.push_back(p);
    }
};

// Keys and buttons as a game would bind them: arrows and WASD steer, Space
// fires, 1 2 3 the abilities, Escape or P pause; on a gamepad the d-pad steers,
// A fires, X Y B the abilities, Start pauses. Losing focus presses "Pause";
// scripts say `fire` for "Fire".
inline pb::ControlScheme testControls() {
    using A = pb::KeyBindings::Action;
    pb::ControlScheme c;
    pb::KeyBindings& k = c.bindings;
    for (auto [key, x, y] : {std::tuple{"Left", -1, 0},
                             {"Right", 1, 0},
                             {"Up", 0, 1},
                             {"Down", 0, -1},
                             {"A", -1, 0},
                             {"D", 1, 0},
                             {"W", 0, 1},
                             {"S", 0, -1}})
        k.bindKey(key, A::steer(static_cast<float>(x), static_cast<float>(y)));
    for (auto [key, control] : {std::pair{"Space", "Fire"},
                                {"1", "Ability1"},
                                {"2", "Ability2"},
                                {"3", "Ability3"},
                                {"Escape", "Pause"},
                                {"P", "Pause"}})
        k.bindKey(key, A::press(control));
    for (auto [button, control] : {std::pair{"a", "Fire"},
                                   {"x", "Ability1"},
                                   {"y", "Ability2"},
                                   {"b", "Ability3"},
                                   {"start", "Pause"}})
        k.bindButton(button, A::press(control));
    for (auto [button, x, y] :
         {std::tuple{"dpleft", -1, 0}, {"dpright", 1, 0}, {"dpup", 0, 1}, {"dpdown", 0, -1}})
        k.bindButton(button, A::steer(static_cast<float>(x), static_cast<float>(y)));
    c.pauseControl = "Pause";
    c.scriptWords.push_back({"fire", "Fire"});
    return c;
}

// An engine with an input system that reads no device, a router and an empty scene.
struct InputWorld {
    explicit InputWorld(pb::ControlScheme controls = testControls()) {
        pb::InputSystem::Options o;
        o.readDevice = false;
        o.controls = std::move(controls);
        input = &engine.addSystem(std::make_unique<pb::InputSystem>(o));
        input->setScreenSize({1000, 500});
        router = &engine.addSystem(std::make_unique<FakeRouter>());
        engine.scenes().add("T", [](pb::Scene&) {});
        engine.loadSceneNow("T");
    }
    void frames(int n) { pb::Loop::runFixed(engine, static_cast<uint64_t>(n)); }

    pb::Engine engine;
    pb::InputSystem* input;
    FakeRouter* router;
};

}  // namespace inputtest
