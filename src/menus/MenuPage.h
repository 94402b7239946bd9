#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"

namespace pb {

class Scene;

// Marks a page of a menu for the tools: the page a player sees is the
// window on top (an active modal page) or else the page nearest the middle
// of the screen.
class MenuPage : public Component {
  public:
    MenuPage(std::string pageName, bool isModal = false)
        : page(std::move(pageName)), modal(isModal) {}
    std::string page;
    bool modal;

    // {"page": the page shown, "buttons": the names of the buttons a player
    // can press now}; the buttons are named by their control names.
    static nlohmann::json stateJson(Scene& scene);
};

}  // namespace pb
