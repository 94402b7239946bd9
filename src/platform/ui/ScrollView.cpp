/*
 * Moves a content rectangle by dragging, wheel and inertia. beginDrag() notes where the finger and
 * the content were, drag() places the content relative to those, and update() measures the speed
 * meanwhile, then spends it once the drag is over. offsetToBounds() decides for both how far the
 * content is past an end, and setContentPosition() makes each move, holding the axes that do not
 * scroll.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Pointer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace pb {
namespace {

float& axis(Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}
float axis(const Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}

// Past an end the content follows the finger less and less: it never gets
// further out than the viewport's own size.
float rubber(float over, float viewSize) {
    // An empty view would divide by zero below. In a view of 400, a pull of 100 gives (1 - 1 /
    // 1.1375) * 400, so about 48.
    if (viewSize <= 0) return 0;
    float sign = over < 0 ? -1.f : 1.f;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target`, reaching it in about `time`.
float smoothDamp(float current, float target, float& velocity, float time, float dt) {
    // Keeps an elasticity of zero from dividing by zero.
    time = std::max(0.0001f, time);
    float omega = 2.f / time;
    float x = omega * dt;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or crossed the target; stopping there keeps the spring from
    // swinging back and forth.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace

void ScrollView::onEnable() {
    if (auto* ui = engine().system<UISystem>()) ui->addScrollView(*this);
    // A position remembered from before the view was disabled would otherwise count as one frame's
    // movement and give a false speed.
    havePrevious_ = false;
}

void ScrollView::onDisable() {
    if (dragging_) {
        dragging_ = false;
        // Runs over a copy, so a callback may change the list. The flag is already cleared, so a
        // later endDrag() does not run them twice.
        auto callbacks = onEndDrag;
        for (auto& f : callbacks)
            if (f) f();
    }
    velocity_ = {};
    if (auto* ui = engine().system<UISystem>()) ui->removeScrollView(*this);
}

RectTransform* ScrollView::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return object().get<RectTransform>();
}

Vec2 ScrollView::pointerInView(Vec2 screen) const {
    RectTransform* v = view();
    return v ? v->screenToLocal(screen) : Vec2{};
}

// Along x, a view from -200 to 200 and content from -300 to 300 with a delta of 150 puts the low
// edge at -150, so the offset is -50. Axes that do not scroll give 0.
Vec2 ScrollView::offsetToBounds(Vec2 delta) const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v || movement == Movement::Unrestricted) return {};
    // The content's corners in the viewport's units.
    Vec2 corners[4];
    RectTransform::Rect cr = c->rect();
    Vec2 local[4] = {cr.min, {cr.max.x, cr.min.y}, cr.max, {cr.min.x, cr.max.y}};
    for (int i = 0; i < 4; ++i)
        corners[i] = v->transform().toLocal2D(c->transform().toWorld2D(local[i]));
    Vec2 mn = corners[0], mx = corners[0];
    for (const Vec2& p : corners) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    RectTransform::Rect vr = v->rect();
    Vec2 offset;
    for (int i = 0; i < 2; ++i) {
        if (!(i == 0 ? horizontal : vertical)) continue;
        float lo = axis(mn, i) + axis(delta, i), hi = axis(mx, i) + axis(delta, i);
        float viewLo = axis(vr.min, i), viewHi = axis(vr.max, i);
        // Content smaller than the view rests where its pivot puts it.
        float extra = (viewHi - viewLo) - (hi - lo);
        // Widens the content's span to the view's size. With 300 to spare, pivot 0.5 adds 150 on
        // each side, so it rests centred; pivot 0 adds it all at the high end, so it rests against
        // the low edge. The span is then never shorter than the view, and at most one edge below
        // can fall short.
        if (extra > 0) {
            float pivot = axis(c->pivot(), i);
            lo -= extra * pivot;
            hi += extra * (1 - pivot);
        }
        if (lo > viewLo)
            axis(offset, i) = viewLo - lo;
        else if (hi < viewHi)
            axis(offset, i) = viewHi - hi;
    }
    return offset;
}

void ScrollView::setContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (!(p == cur)) c->setAnchoredPosition(p);
}

void ScrollView::beginDrag(const Pointer& p) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    // From where the touch began, so the content stays under the finger.
    pointerStart_ = pointerInView(p.pressPosition);
    contentStart_ = c->anchoredPosition();
    auto callbacks = onBeginDrag;
    for (auto& f : callbacks)
        if (f) f();
}

void ScrollView::drag(const Pointer& p) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    // Computed afresh from the start of the drag, so neither rounding nor the rubber effect builds
    // up from one move to the next.
    Vec2 target = contentStart_ + (pointerInView(p.position) - pointerStart_);
    Vec2 offset = offsetToBounds(target - c->anchoredPosition());
    target += offset;
    // The target is now at the end, and elastic movement gives part of the pull back: 100 too far
    // in a view of 400 leaves the content about 48 past it. Clamped content stays at the end.
    if (movement == Movement::Elastic) {
        Vec2 viewSize = view() ? view()->size() : Vec2{};
        for (int i = 0; i < 2; ++i)
            if (axis(offset, i) != 0) axis(target, i) -= rubber(axis(offset, i), axis(viewSize, i));
    }
    setContentPosition(target);
}

void ScrollView::endDrag(const Pointer&) {
    if (!dragging_) return;
    // The velocity is left alone, for update() to glide on with.
    dragging_ = false;
    auto callbacks = onEndDrag;
    for (auto& f : callbacks)
        if (f) f();
}

void ScrollView::wheel(Vec2 amount) {
    if (!isActiveAndEnabled() || dragging_) return;
    // Wheels mostly turn along y; a horizontal view takes that as its way on.
    float notches = horizontal && !vertical && amount.x == 0 ? -amount.y : amount.x;
    if (!horizontal) notches = amount.y;
    if (notches == 0) return;
    // A page step that succeeds uses up the wheel turn; when it returns false, the turn pushes the
    // content as usual.
    if (onStep && onStep(notches > 0 ? 1 : -1)) return;
    // Only the speed changes here, and update() turns it into movement. In a view that is only
    // horizontal, one notch up counts as -1 and adds wheelSpeed, sending the content right.
    if (horizontal) velocity_.x -= notches * wheelSpeed;
    if (vertical) velocity_.y -= amount.y * wheelSpeed;
}

void ScrollView::update(float dt) {
    RectTransform* c = content.get();
    if (!c || dt <= 0) return;
    Vec2 pos = c->anchoredPosition();
    if (!dragging_) {
        Vec2 offset = offsetToBounds({});
        for (int i = 0; i < 2; ++i) {
            if (!(i == 0 ? horizontal : vertical)) {
                axis(velocity_, i) = 0;
                continue;
            }
            float& v = axis(velocity_, i);
            // Past an end the spring replaces the glide, but starts from the glide's speed, so the
            // change is smooth.
            if (movement == Movement::Elastic && axis(offset, i) != 0) {
                axis(pos, i) =
                    smoothDamp(axis(pos, i), axis(pos, i) + axis(offset, i), v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes slowing independent of frame rate: at 0.135, a speed of 1000 is
                // 135 after a second, however many frames that took.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                axis(pos, i) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movement == Movement::Clamped) pos += offsetToBounds(pos - c->anchoredPosition());
        setContentPosition(pos);
    } else if (inertia && havePrevious_) {
        // The drag's own speed, smoothed over a few frames, is what the
        // content keeps when it is let go.
        Vec2 now = (pos - previous_) / dt;
        // At 60 frames a second each frame closes a sixth of the gap; the cap keeps a long frame
        // from overshooting. A finger held still measures 0, so the speed drains before release.
        float k = std::min(1.f, dt * 10);
        velocity_ = velocity_ + (now - velocity_) * k;
    }
    // Stored on idle frames too, so a new drag's first measurement covers one frame only.
    previous_ = c->anchoredPosition();
    havePrevious_ = true;
}

}  // namespace pb
