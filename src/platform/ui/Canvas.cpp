/*
 * Fits a UI root to the screen. Changed settings only raise a flag; the next fitScreen turns them
 * and the screen size into a scale, a size in canvas units and the object's transform. The two
 * conversions read the stored scale and screen, so they answer for the last fit.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace pb {

void Canvas::setReferenceResolution(Vec2 r) {
    if (r.x <= 0 || r.y <= 0) return;
    reference_ = r;
    settingsChanged_ = true;
}

void Canvas::setMatchWidthOrHeight(float m) {
    match_ = std::clamp(m, 0.f, 1.f);
    settingsChanged_ = true;
}

void Canvas::setSortOrder(int order) {
    sortOrder_ = order;
}

RectTransform& Canvas::rectTransform() {
    if (auto* r = object().get<RectTransform>()) return *r;
    return object().add<RectTransform>();
}

void Canvas::onCreate() {
    if (object().parent()) Log::error("A canvas belongs on a root object: " + object().name);
    rectTransform();
}

void Canvas::onEnable() {
    if (auto* ui = engine().system<UISystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = engine().system<UISystem>()) ui->removeCanvas(*this);
}

bool Canvas::fitScreen(Vec2 screen) {
    if (screen == screen_ && !settingsChanged_) return false;
    settingsChanged_ = false;
    screen_ = screen;
    // At least one pixel, so that an empty screen still gives finite logarithms.
    float sw = std::max(1.f, screen.x), sh = std::max(1.f, screen.y);
    float lw = std::log2(sw / reference_.x), lh = std::log2(sh / reference_.y);
    // Blends the two ratios as powers of two. With a 1920 x 1080 reference, a 3840 x 540 screen
    // gives lw = 1 and lh = -1; a match of 0.5 makes the scale 1 and the size 3840 x 540.
    scale_ = std::exp2(lw + (lh - lw) * match_);
    size_ = {sw / scale_, sh / scale_};
    // The canvas's space is screen pixels with y up, its origin at the centre.
    Transform& t = transform();
    t.setLocalPosition({sw * 0.5f, sh * 0.5f, t.localPosition().z});
    t.setLocalScale({scale_, scale_, 1});
    t.setLocalEuler({});
    rectTransform().setRootRect(size_);
    return true;
}

Vec2 Canvas::screenToCanvas(Vec2 s) const {
    return {(s.x - screen_.x * 0.5f) / scale_, (screen_.y * 0.5f - s.y) / scale_};
}

Vec2 Canvas::canvasToScreen(Vec2 c) const {
    return {c.x * scale_ + screen_.x * 0.5f, screen_.y * 0.5f - c.y * scale_};
}

}  // namespace pb
