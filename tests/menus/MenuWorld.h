#pragma once

#include <string>
#include <vector>

#include "menus/MenuPage.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace pbtest {

// The main menu as a player meets it, with the helpers the menu tests share.
struct MenuWorld {
    explicit MenuWorld(std::vector<pb::Options::Set> sets = {}, bool haptics = false,
                       std::string sceneName = "Menu")
        : world(config(std::move(sets), haptics, std::move(sceneName))) {
        world.step(0.3);
    }
    static TestWorld::Config config(std::vector<pb::Options::Set> sets, bool haptics,
                                    std::string sceneName) {
        TestWorld::Config c;
        c.scene = std::move(sceneName);
        c.sets = std::move(sets);
        c.haptics = haptics;
        return c;
    }

    nlohmann::json menu() { return pb::MenuPage::stateJson(world.scene()); }
    std::string page() { return menu()["page"].get<std::string>(); }
    bool canPress(const std::string& name) {
        nlohmann::json state = menu();
        for (const auto& b : state["buttons"])
            if (b == name) return true;
        return false;
    }
    std::string scene() { return world.engine().scenes().current(); }
    // A player's click: the button must be there to press.
    void click(const std::string& control, double thenWait = 1.0) {
        world.click(control);
        world.step(thenWait);
    }
    // Any object of that name, active or not.
    pb::SceneObject* find(const std::string& name) {
        for (pb::SceneObject* root : world.scene().roots())
            if (pb::SceneObject* o = find(*root, name)) return o;
        return nullptr;
    }
    static pb::SceneObject* find(pb::SceneObject& o, const std::string& name) {
        if (o.name == name) return &o;
        for (pb::SceneObject* c : o.children())
            if (pb::SceneObject* f = find(*c, name)) return f;
        return nullptr;
    }
    // A touch at the centre of the object, in screen pixels.
    pb::Vec2 centreOf(const std::string& name) {
        pb::SceneObject* o = find(name);
        auto* rt = o ? o->get<pb::RectTransform>() : nullptr;
        return rt ? rt->screenCenter() : pb::Vec2{};
    }
    void toShop(const char* mode = "Campaign") {
        click("Play");
        click(mode);
    }

    TestWorld world;
};

}  // namespace pbtest
