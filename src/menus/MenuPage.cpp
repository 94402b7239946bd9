/*
 * Reports as JSON which menu page is in front and which buttons can be pressed. One pass over the
 * scene roots gathers the pages and the first focus navigator, a second pass settles on one page,
 * and the navigator's list supplies the buttons. An open leaderboard overrides the page name but
 * not the button list.
 */
#include "menus/MenuPage.h"

#include <cmath>

#include "menus/Buttons.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "services/LeaderboardOverlay.h"

namespace pb {

nlohmann::json MenuPage::stateJson(Scene& scene) {
    nlohmann::json out = {{"page", ""}, {"buttons", nlohmann::json::array()}};
    std::vector<MenuPage*> pages;
    FocusNavigator* nav = nullptr;
    for (SceneObject* root : scene.roots()) {
        for (MenuPage* p : root->getAllInChildren<MenuPage>())
            pages.push_back(p);
        if (!nav)
            if (auto all = root->getAllInChildren<FocusNavigator>(true); !all.empty())
                nav = all.front();
    }
    UISystem* ui = UISystem::current();
    Vec2 middle = ui ? ui->screenSize() * 0.5f : Vec2{};
    MenuPage* shown = nullptr;
    float best = 0;
    for (MenuPage* p : pages) {
        if (p->modal) {
            // The first modal page found replaces any plain page chosen so far, and from then on
            // nothing displaces it.
            if (!shown || !shown->modal) shown = p;
            continue;
        }
        if (shown && shown->modal) continue;
        auto* rt = p->object().get<RectTransform>();
        // A page without a rect counts as 1e9 away, so it is kept only when no page with a nearer
        // centre turns up.
        float d = rt ? distance(rt->screenCenter(), middle) : 1e9f;
        if (!shown || d < best) {
            shown = p;
            best = d;
        }
    }
    if (LeaderboardOverlay::current)
        out["page"] = "Leaderboard";
    else if (shown)
        out["page"] = shown->page;
    // While a choice is under way (a level loading) no menu button takes touches.
    if (nav && Buttons::AbleToClick)
        for (Button* b : nav->pressable())
            out["buttons"].push_back(b->control.empty() ? b->object().name : b->control);
    return out;
}

}  // namespace pb
