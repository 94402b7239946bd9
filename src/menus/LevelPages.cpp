/*
 * Makes a scroll view settle on whole pages. Drag callbacks and step() only record intent, in
 * dragging_ and target_; onFrame reads the content's position, works out the page and moves the
 * content. A target of -1 means no page was asked for, so the nearest one wins.
 */
#include "menus/LevelPages.h"

#include <algorithm>
#include <cmath>

#include "menus/Buttons.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace pb {

void LevelPages::onStart() {
    ScrollView* v = view.get();
    if (!v) return;
    v->onBeginDrag.push_back([this] {
        dragging_ = true;
        // Taking hold of the view cancels a page asked for earlier, so letting go settles by
        // position.
        target_ = -1;
    });
    v->onEndDrag.push_back([this] { dragging_ = false; });
    v->onStep = [this](int direction) { return step(direction); };
}

bool LevelPages::step(int direction) {
    // Steps count from the page already asked for, so two quick ones move two pages. At either end
    // the clamp gives the same page back and the result is false.
    int from = target_ >= 0 ? target_ : page_;
    int to = std::clamp(from + direction, 0, pageCount - 1);
    if (to == from) return false;
    target_ = to;
    return true;
}

void LevelPages::onFrame() {
    ScrollView* v = view.get();
    RectTransform* content = v ? v->content.get() : nullptr;
    float dt = engine().clock().unscaledDeltaTime();
    if (!content || dt <= 0 || pageWidth <= 0) return;
    v->horizontal = !Buttons::Pressed && Buttons::Up && Buttons::AbleToClick;
    float x = content->anchoredPosition().x;
    // Content moves left as pages advance: at x = -700 with a width of 1200, 0.58 rounds to page
    // 1, shown as "2". The clamp needs pageCount to be at least 1.
    page_ = std::clamp(static_cast<int>(std::lround(-x / pageWidth)), 0, pageCount - 1);
    if (Text* t = pageLabel.get())
        t->text = std::to_string(page_ + 1) + " / " + std::to_string(pageCount);
    if (dragging_) return;
    // A fling carries on until it slows; then the nearest page (or the asked one) comes in.
    if (std::abs(v->velocity().x) > 400) return;
    v->stopMovement();
    int goalPage = target_ >= 0 ? target_ : page_;
    float goal = -static_cast<float>(goalPage) * pageWidth;
    float u = std::clamp(snapSpeed * dt, 0.f, 1.f);
    // Smoothstep easing: at speed 10 and a 1/60 s frame, 0.167 becomes about 0.074, the share of
    // the remaining gap covered. Frames of 0.1 s or longer land at once.
    u = u * u * (3 - 2 * u);
    float nx = x + (goal - x) * u;
    // Easing by shares never quite arrives, so the last half unit is jumped and the request
    // dropped.
    if (std::abs(nx - goal) < 0.5f) {
        nx = goal;
        target_ = -1;
    }
    if (nx != x) content->setAnchoredPosition({nx, content->anchoredPosition().y});
}

}  // namespace pb
