/*
 * Lays out a row of panels inside the scroll content and eases that content until one panel rests
 * in place. onStart() builds the row and stores in pansPos the content position belonging to each
 * panel. The drag callbacks and step() move nothing themselves: they set flags and a target index,
 * which onFrame() reads. Free scrolling and easing take turns, easing starting only when no drag
 * is on and the speed has fallen to the threshold.
 */
#include "menus/SnapScrollingModes.h"

#include <algorithm>
#include <cmath>

#include "menus/Buttons.h"
#include "menus/SnapScrolling.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace pb {
void SnapScrollingModes::onStart() {
    ScrollView* view = scrollRect.get();
    if (!view) return;
    contentRect = view->content;
    RectTransform* content = contentRect.get();
    if (!content) return;
    instPans.assign(panels.size(), {});
    pansPos.assign(panels.size(), {});
    for (size_t i = 0; i < panels.size(); ++i) {
        SceneObject* pan = engine().templates().spawnAsBuilt(panels[i], &content->object());
        if (!pan) continue;
        pan->name = std::to_string(i);
        instPans[i] = pan;
        auto* rt = pan->get<RectTransform>();
        if (!rt || i == 0) continue;
        RectTransform* prev = instPans[i - 1] ? instPans[i - 1]->get<RectTransform>() : nullptr;
        float prevX = prev ? prev->anchoredPosition().x : 0;
        rt->setAnchoredPosition(
            {prevX + AdditionX + static_cast<float>(panOffset), rt->anchoredPosition().y});
        // The content moves opposite to its panels. With the default spacing and panel 0 at x 0,
        // panel 1 sits at 760 + 60 = 820, so the content must be at -820 to show it.
        pansPos[i] = -rt->anchoredPosition();
    }
    contentVector_y = content->anchoredPosition().y;
    view->onBeginDrag.push_back([this] { Scrolling(true); });
    view->onEndDrag.push_back([this] { Scrolling(false); });
    view->onStep = [this](int direction) { return step(direction); };
}

void SnapScrollingModes::Scrolling(bool scroll) {
    isScrolling = scroll;
    if (scroll) {
        // A new drag drops the target of an earlier step(), so letting go snaps to the nearest
        // panel again.
        next = false;
        if (ScrollView* v = scrollRect.get()) v->inertia = true;
    }
}

bool SnapScrollingModes::step(int direction) {
    if (pansPos.empty() || !Buttons::AbleToClick) return false;
    // Counting from a pending target lets quick presses add up: two steps right from panel 1 give
    // 2, then 3, even before the content has moved.
    int from = next ? ButtonSelected : selectedPanID;
    int to = std::clamp(from + direction, 0, static_cast<int>(pansPos.size()) - 1);
    if (to == from) return false;
    next = true;
    ButtonSelected = to;
    return true;
}

void SnapScrollingModes::onFrame() {
    ScrollView* view = scrollRect.get();
    RectTransform* content = contentRect.get();
    float dt = engine().clock().unscaledDeltaTime();
    if (!view || !content || pansPos.empty() || dt <= 0) return;
    view->horizontal = !Buttons::Pressed && Buttons::Up && Buttons::AbleToClick;
    float x = content->anchoredPosition().x;
    // pansPos falls from left to right, so its front is the largest x. At or past either end,
    // inertia is cut so the content does not coast on.
    if ((x >= pansPos.front().x || x <= pansPos.back().x) && !isScrolling) view->inertia = false;
    float nearest = 0;
    for (size_t j = 0; j < pansPos.size(); ++j) {
        float d = std::abs(x - pansPos[j].x);
        if (j == 0 || d < nearest) {
            nearest = d;
            selectedPanID = static_cast<int>(j);
        }
    }
    float v = std::abs(view->velocity().x);
    if (v < SnapScrolling::kSnapBelowSpeed && !isScrolling) view->inertia = false;
    if (v > SnapScrolling::kSnapBelowSpeed || isScrolling) return;
    int target =
        std::clamp(next ? ButtonSelected : selectedPanID, 0, static_cast<int>(pansPos.size()) - 1);
    float goal = pansPos[static_cast<size_t>(target)].x;
    // The step uses unscaled time, so a change of time scale does not alter the easing.
    contentVector_x = smoothStep(x, goal, snapSpeed * dt);
    if (std::abs(contentVector_x - goal) < 0.5f) contentVector_x = goal;
    content->setAnchoredPosition({contentVector_x, contentVector_y});
}

SceneObject* SnapScrollingModes::FindPan(int id) {
    std::string name = std::to_string(id);
    SceneObject* found = nullptr;
    for (SceneObject* o : object().scene().findAllWithTag("back"))
        if (o->name == name) found = o;
    go = found;
    return found;
}

}  // namespace pb
