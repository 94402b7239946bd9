/*
 * Builds a row of panels in a scroll view, then each frame scales them by distance and eases the
 * content towards one of them. pansPos holds the content position that belongs to each panel, the
 * negative of the panel's own position, so drags, steps and snapping share one coordinate. Until
 * onStart() has filled these lists, update() and step() do nothing. Drags and steps only change
 * state; update() alone moves the content. PlayAnimation() leaves the carousel by the route the
 * stored mode asks for.
 */
#include "menus/SnapScrolling.h"

#include <algorithm>
#include <cmath>

#include "abilities/AbilitiesButton.h"
#include "menus/Buttons.h"
#include "menus/MenuSupport.h"
#include "menus/PlayCampaign.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "state/PlayerController.h"

namespace pb {
void SnapScrolling::onStart() {
    ScrollView* view = scrollRect.get();
    if (!view) return;
    contentRect = view->content;
    RectTransform* content = contentRect.get();
    if (!content) return;
    // The scene's count covers the bus pages alone, and the two chests go in front: 5 becomes 7,
    // and bus n sits at index n + 2. The member itself grows, so running this twice would add two
    // more.
    panCount += 2;
    // The lists get their full size first, so a panel that fails to spawn leaves an empty entry
    // and the other indexes still match.
    instPans.assign(static_cast<size_t>(panCount), {});
    pansPos.assign(static_cast<size_t>(panCount), {});
    pansScale.assign(static_cast<size_t>(panCount), {1, 1});
    auto& templates = engine().templates();
    for (int i = 0; i < panCount; ++i) {
        const std::string& name = i == 0 ? OrdinaryChest : i == 1 ? VipChest : busPage;
        SceneObject* pan = templates.spawnAsBuilt(name, &content->object());
        if (!pan) continue;
        // A page is named by its bus index, which FindBackgroundOfPan() later compares with the
        // parent's name.
        if (i >= 2) pan->name = std::to_string(i - 2);
        instPans[static_cast<size_t>(i)] = pan;
        auto* rt = pan->get<RectTransform>();
        if (!rt) continue;
        if (i >= 1) {
            RectTransform* prev = instPans[static_cast<size_t>(i - 1)]
                                      ? instPans[static_cast<size_t>(i - 1)]->get<RectTransform>()
                                      : nullptr;
            float prevX = prev ? prev->anchoredPosition().x : 0;
            // With the default values the spacing is 0 - 300 + 1000 + 300 = 1000, so a first panel
            // at 0 is followed by panels at 1000 and 2000, with pansPos at -1000 and -2000. Panel
            // 0 keeps its template position and its default entry.
            rt->setAnchoredPosition(
                {prevX + AdditionX - 300 + busPageWidth + static_cast<float>(panOffset),
                 rt->anchoredPosition().y});
            pansPos[static_cast<size_t>(i)] = -rt->anchoredPosition();
        }
    }
    contentVector_y = content->anchoredPosition().y;
    // The callbacks capture this component, so it must live as long as the view can call them.
    view->onBeginDrag.push_back([this] { Scrolling(true); });
    view->onEndDrag.push_back([this] { Scrolling(false); });
    view->onStep = [this](int direction) { return step(direction); };
}

void SnapScrolling::Scrolling(bool scroll) {
    isScrolling = scroll;
    if (scroll) {
        // A drag cancels a pending step, and inertia has to be turned on again because update()
        // switches it off once the content slows.
        stepTarget = -1;
        if (ScrollView* v = scrollRect.get()) v->inertia = true;
    }
}

bool SnapScrolling::step(int direction) {
    if (pansPos.empty() || !Buttons::AbleToClick) return false;
    // Steps add up during a glide: with 3 still pending, another +1 aims at 4 even if the nearest
    // panel is 2. At an end the clamp gives the same index and the step is refused.
    int from = stepTarget >= 0 ? stepTarget : selectedPanID;
    int to = std::clamp(from + direction, 0, panCount - 1);
    if (to == from) return false;
    // A chosen bus outranks a step in update(), so its hold must be released or the step would
    // have no effect.
    moveToSelectedButton = false;
    stepTarget = to;
    return true;
}

// Every frame rather than every physics step, so the glide is smooth at the
// frame rate; the approach per second is the same.
void SnapScrolling::onFrame() {
    update(engine().clock().unscaledDeltaTime());
}

void SnapScrolling::update(float dt) {
    ScrollView* view = scrollRect.get();
    RectTransform* content = contentRect.get();
    if (!view || !content || pansPos.empty() || dt <= 0) return;
    // The view scrolls only while no button is held and no choice is under way.
    view->horizontal = !Buttons::Pressed && Buttons::Up && Buttons::AbleToClick &&
                       AbilitiesButton::IsAllowedToScroll;
    float x = content->anchoredPosition().x;
    // Positions fall from left to right, so the front entry is the largest x and the back entry
    // the smallest. At or past either end, inertia is cut so a fling does not coast on.
    if ((x >= pansPos.front().x || x <= pansPos.back().x) && !isScrolling) view->inertia = false;

    float nearest = 0;
    for (size_t j = 0; j < pansPos.size(); ++j) {
        float d = std::abs(x - pansPos[j].x);
        if (j == 0 || d < nearest) {
            nearest = d;
            selectedPanID = static_cast<int>(j);
        }
        // With the defaults the numerator is 1.5 * 300 = 450. A panel up to 450 away aims at 1 +
        // 0.2 - 0.2 = 1, one 600 away at 0.75, and one 1000 away is held at 0.5. The floor under d
        // avoids dividing by zero at the exact centre.
        float s = std::clamp(scaleOffset * static_cast<float>(panOffset) / std::max(d, 1e-3f), 0.5f,
                             1.f) +
                  0.2f;
        Vec2& sc = pansScale[j];
        float k = scaleSpeed * dt;
        sc = {smoothStep(sc.x, s + AdditionScale, k), smoothStep(sc.y, s + AdditionScale, k)};
        if (SceneObject* pan = instPans[j].get())
            if (auto* rt = pan->get<RectTransform>()) rt->setLocalScale(sc);
    }

    float v = std::abs(view->velocity().x);
    if (v < kSnapBelowSpeed && !isScrolling) view->inertia = false;
    // Snapping waits until the drag is over and the speed has dropped, since moving the content
    // earlier would fight the finger or the fling.
    if (v > kSnapBelowSpeed || isScrolling) return;

    int target = selectedPanID;
    // The opening glide to panel 2, the first bus page, comes before all else. Then a chosen bus
    // wins (bus 3 is panel 5), then a pending step, and otherwise the nearest panel.
    if (!WasSetStartPos)
        target = 2;
    else if (moveToSelectedButton)
        target = selectedButtonID + 2;
    else if (stepTarget >= 0)
        target = stepTarget;
    // The chosen bus index is not checked elsewhere here, and one beyond the last page would read
    // outside pansPos.
    target = std::clamp(target, 0, panCount - 1);
    contentVector_x = smoothStep(x, pansPos[static_cast<size_t>(target)].x, snapSpeed * dt);
    // Within half a unit the position is set exactly, so the glide ends on the panel.
    if (std::abs(contentVector_x - pansPos[static_cast<size_t>(target)].x) < 0.5f)
        contentVector_x = pansPos[static_cast<size_t>(target)].x;
    content->setAnchoredPosition({contentVector_x, contentVector_y});
    // A step is over as soon as its panel is the nearest, not when it is centred; the
    // nearest-panel rule then has the same target and finishes the glide.
    if (stepTarget >= 0 && selectedPanID == stepTarget) stepTarget = -1;
    if (selectedPanID == 2 && !WasSetStartPos) WasSetStartPos = true;
}

SceneObject* SnapScrolling::FindBackgroundOfPan(int id) {
    std::string name = std::to_string(id);
    for (SceneObject* o : object().scene().findAllWithTag("back"))
        if (o->parent() && o->parent()->name == name) return o;
    Log::error("NOTHING FOUND!");
    return nullptr;
}

void SnapScrolling::PlayAnimation() {
    if (menu::isDeathmatch())
        startRoutine(ToDeathmatch());
    else
        startRoutine(ToLevelSelection());
}

Routine SnapScrolling::ToLevelSelection() {
    // The flag is set before the wait, so its readers see the level selection as current half a
    // second before the pages start to move.
    PlayCampaign::currentPageIsLevelSelection = true;
    co_await wait(0.5f);
    menu::playClip("Shop", "ShopSwipe2");
    menu::playClip("MenuCoins", "CoinsSwipe2");
    menu::playClip("LevelSelection", "ShopSwipe1");
}

Routine SnapScrolling::ToDeathmatch() {
    // Clicks stay off through the 1.5 s of waiting, so no second choice can start before the
    // battle loads.
    Buttons::AbleToClick = false;
    co_await wait(1.f);
    if (SceneObject* tent = menu::tagged("tent")) menu::playClip(tent, "darkerTest");
    co_await wait(0.5f);
    engine().scenes().load("Scene");
    PlayerController::SetFullHpSchool();
}

}  // namespace pb
