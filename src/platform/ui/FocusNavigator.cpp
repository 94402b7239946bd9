/*
 * Keeps a focus among the buttons and turns stick steps, submit and back into moves and presses.
 * Steps come from stick at once and from onFrame while held, and both go through move. The focused
 * button is stored, but is tested again at each use, because a window may have covered it since.
 * onFrame then repairs a lost focus and places the frame, so the frame keeps up with buttons that
 * slide.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UISystem.h"

namespace pb {
namespace {

Vec2 centreOf(const Button& b) {
    auto* rt = b.object().get<RectTransform>();
    return rt ? rt->screenCenter() : Vec2{};
}

// One step of a held stick: the stronger axis, when it is pushed far enough.
Vec2 stepOf(Vec2 v) {
    constexpr float kPush = 0.5f;
    if (std::abs(v.x) < kPush && std::abs(v.y) < kPush) return {};
    // A tie goes to the horizontal: (0.6, 0.6) steps right, while (0.3, -0.7) steps down.
    if (std::abs(v.x) >= std::abs(v.y)) return {v.x > 0 ? 1.f : -1.f, 0};
    return {0, v.y > 0 ? 1.f : -1.f};
}

}  // namespace

bool FocusNavigator::isPressable(const Button& b) const {
    if (!b.isActiveAndEnabled() || !b.interactable()) return false;
    auto* rt = b.object().get<RectTransform>();
    UISystem* ui = UISystem::current();
    if (!rt || !ui) return false;
    // Only the centre is tested, so a button partly off the screen still counts while its centre
    // is on it.
    Vec2 c = rt->screenCenter();
    Vec2 screen = ui->screenSize();
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return false;
    return ui->receiverAt(c) == &b.object();
}

std::vector<Button*> FocusNavigator::pressable() const {
    std::vector<Button*> out;
    for (SceneObject* root : object().scene().roots())
        for (Button* b : root->getAllInChildren<Button>())
            if (isPressable(*b)) out.push_back(b);
    // Reading order: rows from the top (a row is a band of 40 pixels), then
    // left to right.
    std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
        Vec2 pa = centreOf(*a), pb2 = centreOf(*b);
        if (std::abs(pa.y - pb2.y) > 40) return pa.y < pb2.y;
        return pa.x < pb2.x;
    });
    return out;
}

Button* FocusNavigator::focused() const {
    Button* b = focused_.get();
    return b && isPressable(*b) ? b : nullptr;
}

void FocusNavigator::focus(Button* button) {
    focused_ = button;
    showing_ = button != nullptr;
    placeFrame();
}

ScrollView* FocusNavigator::pagingViewOf(const Button& b) const {
    // The closest enclosing view with onStep wins; scroll views without it are passed over.
    for (SceneObject* o = b.object().parent(); o; o = o->parent())
        if (auto* s = o->get<ScrollView>(); s && s->isActiveAndEnabled() && s->onStep) return s;
    return nullptr;
}

Button* FocusNavigator::nearest(Vec2 from, Vec2 direction,
                                const std::vector<Button*>& candidates) const {
    // Screen y grows downwards; the direction's y is up.
    Vec2 way{direction.x, -direction.y};
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : candidates) {
        Vec2 d = centreOf(*b) - from;
        float along = d.x * way.x + d.y * way.y;
        // Drops what lies behind or less than about a pixel ahead, so a step right never picks a
        // button straight above.
        if (along <= 1) continue;
        // `way` has length 1, so this is the distance in pixels off the line of travel. A button
        // 100 ahead and 40 aside scores 200 and loses to one 180 straight ahead.
        float across = std::abs(d.x * way.y - d.y * way.x);
        // Straight on beats a little nearer but far to the side.
        float score = along + across * 2.5f;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

Button* FocusNavigator::nearestToCentreOf(ScrollView& view) const {
    auto* rt = view.object().get<RectTransform>();
    if (!rt) return nullptr;
    Vec2 centre = rt->screenCenter();
    Button* best = nullptr;
    float bestD = 0;
    for (Button* b : pressable()) {
        if (!b->object().isChildOf(view.object())) continue;
        float d = distance(centreOf(*b), centre);
        if (!best || d < bestD) {
            best = b;
            bestD = d;
        }
    }
    return best;
}

void FocusNavigator::move(Vec2 direction) {
    Button* current = focused();
    if (!current || !showing_) {
        // The first step only shows where the focus is.
        if (!current) {
            auto all = pressable();
            current = all.empty() ? nullptr : all.front();
        }
        focus(current);
        return;
    }
    if (direction.x != 0)
        if (ScrollView* view = pagingViewOf(*current)) {
            // A step the view refuses ends here too, so the focus stays where it is at the last
            // page.
            if (view->onStep(direction.x > 0 ? 1 : -1)) {
                following_ = view;
                // Seconds for which onFrame keeps refocusing on the view's centre while the page
                // slides in.
                followFor_ = 1.2f;
            }
            return;
        }
    auto all = pressable();
    std::erase(all, current);
    if (Button* next = nearest(centreOf(*current), direction, all)) {
        // Stops following, or onFrame would pull the focus back into the paged view.
        following_.reset();
        focus(next);
    }
}

void FocusNavigator::submitDown() {
    Button* b = focused();
    if (!b || !showing_) {
        // With no visible focus, move takes its first branch whatever the direction, so this press
        // only shows the focus and clicks nothing.
        move({});
        return;
    }
    // Remembered so that the release reaches this button even if the focus moves meanwhile. It is
    // set before the press, so onDisable can release it if the press switches this navigator off.
    pressed_ = b;
    b->controlPressed();
}

void FocusNavigator::submitUp() {
    Button* b = pressed_.get();
    // Cleared before the release: a click may disable this navigator, and onDisable would then
    // release the button a second time.
    pressed_.reset();
    if (b) b->controlReleased();
}

void FocusNavigator::back() {
    auto all = pressable();
    // The order of the names decides, not the place on screen: an earlier name wins over a button
    // higher up.
    for (const std::string& name : backButtons)
        for (Button* b : all)
            if (b->object().name == name) {
                b->controlPressed();
                b->controlReleased();
                return;
            }
}

void FocusNavigator::stick(Vec2 value) {
    Vec2 step = stepOf(value);
    // Small changes of a held stick give the same step and must not restart the repeat timing.
    if (step == held_) return;
    held_ = step;
    heldFor_ = 0;
    nextRepeat_ = repeatDelay;
    if (!(step == Vec2{})) move(step);
}

void FocusNavigator::onDisable() {
    if (Button* b = pressed_.get()) b->controlReleased();
    pressed_.reset();
    // Forgets the direction so that it does not repeat after enabling again. focused_ is kept, so
    // the next step can show the same button.
    held_ = {};
    showing_ = false;
    if (SceneObject* f = frame.get()) f->setActive(false);
}

void FocusNavigator::onFrame() {
    float dt = engine().clock().unscaledDeltaTime();
    if (!(held_ == Vec2{})) {
        heldFor_ += dt;
        if (heldFor_ >= nextRepeat_) {
            // Adds to the due time instead of restarting it. With the default delays a hold steps
            // at 0, 0.45, 0.61 and 0.77 seconds; after a long frame the late steps follow one per
            // frame.
            nextRepeat_ += repeatEvery;
            move(held_);
        }
    }
    // A touch puts the focus away until a key asks for it again.
    if (InputSystem* in = InputSystem::current(); in && in->touchCount() > 0) {
        for (const Pointer& p : in->touches())
            if (p.id != Pointer::kControlId) showing_ = false;
    }
    if (ScrollView* view = following_.get()) {
        followFor_ -= dt;
        // When no button in the view can be pressed, the old focus stays for the check below to
        // judge.
        if (Button* b = nearestToCentreOf(*view)) focused_ = b;
        if (followFor_ <= 0) following_.reset();
    }
    if (showing_ && !focused()) {
        // What had the focus went away (a page slid off, a window closed).
        auto all = pressable();
        focused_ = all.empty() ? nullptr : all.front();
    }
    placeFrame();
}

void FocusNavigator::placeFrame() {
    SceneObject* f = frame.get();
    if (!f) return;
    Button* b = focused();
    bool show = showing_ && b;
    if (f->activeSelf() != show) f->setActive(show);
    if (!show) return;
    auto* target = b->object().get<RectTransform>();
    auto* rt = f->get<RectTransform>();
    SceneObject* parent = f->parent();
    auto* parentRt = parent ? parent->get<RectTransform>() : nullptr;
    if (!target || !rt || !parentRt) return;
    Vec2 corners[4];
    target->screenCorners(corners);
    // Takes the box round all four corners in the parent's space, so a turned button still gets an
    // upright frame.
    Vec2 mn = parentRt->screenToLocal(corners[0]), mx = mn;
    for (const Vec2& c : corners) {
        Vec2 l = parentRt->screenToLocal(c);
        mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
        mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
    }
    rt->setAnchor({0.5f, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    Vec2 pad{framePadding, framePadding};
    // Padding goes on both sides: a box of 200 x 60 with padding 14 gives a frame of 228 x 88.
    rt->setSizeDelta(mx - mn + pad * 2);
    // The anchor is the parent's centre, so the position is measured from there.
    rt->setAnchoredPosition((mn + mx) * 0.5f - parentRt->rect().center());
}

}  // namespace pb
